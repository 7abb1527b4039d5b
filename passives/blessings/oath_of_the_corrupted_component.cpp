/*
 * Raises spike fields at randomly picked enemies in range, one per search step, until the grade's
 * number is reached, then waits out a cooldown and begins again. SearchRoutine and StartCooldown
 * hand over to each other through spikesUnleashed_: the search ends and starts the cooldown when
 * the count is full, and the cooldown clears the count and restarts the search. Unleash takes its
 * fields from a pool in spikes_, where an inactive object counts as free.
 */
#include "passives/blessings/oath_of_the_corrupted_component.h"

#include "combat/enemy_entity.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/corruption_spikes.h"
#include "passives/blessings/oath_of_the_corrupted_passive.h"
#include "passives/enemies_in_range.h"
#include "player/character.h"

namespace Duskreach::Passives {

namespace {
constexpr std::size_t kMaxFields = 12;
}

void OathOfTheCorruptedComponent::InitializeOathOfTheCorrupted(const OathOfTheCorruptedPassive& passive) {
    if (!initialized_) {
        initialized_ = true;
        character_ = Foundation::Utils::Character();
        validTargets_.reserve(80);
        description_.reserve(256);
    }
    param_ = passive.param;
    condiParam_ = passive.condiParam;
    instances_ = passive.instances;
    hits_ = passive.hits;
    radius_ = passive.radius;
    cooldown_ = passive.cooldown;
    hitRate_ = passive.hitRate;
    spikesDuration_ = passive.spikesDuration;
    spikesRadius_ = passive.spikesRadius;
    burstSfx_ = passive.burstSfx;
    // The count goes on: a grade with more fields continues the cycle with the new total.
    RestartSearch();
}

void OathOfTheCorruptedComponent::RestartSearch() {
    // Keeps it to one search at a time when a new grade arrives while one is running.
    searchCoroutine_.Kill();
    searchCoroutine_ = Engine::Routines::Start(*this, SearchRoutine(this));
}

Engine::Routine OathOfTheCorruptedComponent::SearchRoutine(Engine::Handle<OathOfTheCorruptedComponent> self) {
    while (self) {
        if (self->spikesUnleashed_ >= self->instances_) {
            // A new grade during the cooldown restarts the search and can come through here; the
            // check keeps a second countdown from starting.
            if (!self->cooldownCoroutine_.alive()) self->cooldownCoroutine_ = Engine::Routines::Start(*self, StartCooldown(self));
            co_return;
        }
        // The range test takes the squared radius: 3 is passed as 9.
        EnemiesInRange(self->object().position(), self->radius_ * self->radius_, RangeEdge::Inclusive, self->validTargets_);
        if (Combat::EnemyEntity* target = PickRandomEnemy(self->validTargets_)) self->Unleash(*target);
        if (!self) co_return;
        co_await Engine::WaitSeconds(kSearchInterval);
    }
}

Engine::Routine OathOfTheCorruptedComponent::StartCooldown(Engine::Handle<OathOfTheCorruptedComponent> self) {
    self->currentCd_ = self->cooldown_;
    while (self && self->currentCd_ > 0.f) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        self->currentCd_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    // Cleared before the restart, or the new search would find the count full and end at once.
    self->spikesUnleashed_ = 0;
    // This routine is still running, so its handle is dropped before the new search can test it
    // with alive().
    self->cooldownCoroutine_.Reset();
    self->RestartSearch();
}

CorruptionSpikes* OathOfTheCorruptedComponent::FreeSpikes() {
    for (auto& handle : spikes_)
        if (CorruptionSpikes* s = handle.get(); s && !s->object().activeSelf()) return s;
    // Handles of destroyed fields go before the size is compared, or they would use up the limit:
    // 12 handles with 2 dead leave 10 and room for a new one.
    std::erase_if(spikes_, [](const Engine::Handle<CorruptionSpikes>& h) { return !h; });
    if (spikes_.size() >= kMaxFields) return nullptr;
    CorruptionSpikes& s = CorruptionSpikes::Make(object().world());
    spikes_.emplace_back(&s);
    return &s;
}

void OathOfTheCorruptedComponent::Unleash(Combat::EnemyEntity& target) {
    Player::Character* character = character_.get();
    if (!character) return;
    CorruptionSpikes* spikes = FreeSpikes();
    // No field free: nothing rises this step and it does not count.
    if (!spikes) return;
    // A reused field still carries the values of its last use, so these are set before it is
    // activated.
    spikes->duration = spikesDuration_;
    spikes->radius = spikesRadius_;
    spikes->burstSfx = burstSfx_;
    spikes->object().SetPosition(target.object().position());
    spikes->object().SetRotationZ(0.f);
    Combat::EntityStats* stats = character->entityStats.get();
    spikes->ActivateCorruptionSpikes(stats, BlessingDamageCopy(param_, stats), condiParam_, hits_, hitRate_);
    ++spikesUnleashed_;
    Foundation::GameStaticEvents::InvokeFeedbackEffectActivatedEvent(Foundation::FeedbackEffectType::Shake02);
}

std::string OathOfTheCorruptedComponent::GetDescription() {
    description_.clear();
    description_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_OathCorrupted_01", "Table_Blessings"), instances_,
                                   radius_ * 100.f, cooldown_, hits_);
    if (condiParam_) description_ += condiParam_->GetDescription();
    description_ += RunStatisticsLine(Player::PassiveCategory::OathOfTheCorrupted);
    return description_;
}

}  // namespace Duskreach::Passives
