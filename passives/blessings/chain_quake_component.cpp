/*
 * Lets a qualifying hit set off an area quake that spreads from enemy to enemy. The damage handler
 * starts StartChainQuake, which begins the cooldown, waits, strikes around the first enemy and
 * hands over to ChainQuakeResonance. The hits of a quake come back through the same handler, which
 * queues enemies not yet excluded, and the resonance works through that queue with one further
 * quake each. Exclusions outlast the cooldown while a chain is still running, unless a new trigger
 * clears them.
 */
#include "passives/blessings/chain_quake_component.h"

#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/chain_quake_passive.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

namespace {
constexpr std::size_t kReserve = 128;
}

// Bit n of the mask admits action value n, here 0, 1, 2, 5 and 9: value 5 shifts 0x227 to 0x11,
// whose low bit is set, while value 3 gives 0x44 and fails. The range test comes first because a
// negative or too large shift is undefined.
bool ChainQuakeComponent::ActionCheck(Player::SkillAction action) {
    const int value = static_cast<int>(action);
    return value >= 0 && value <= 9 && ((0x227 >> value) & 1) != 0;
}

void ChainQuakeComponent::InitializeChainQuakePassive(const ChainQuakePassive& passive) {
    character_ = Foundation::Utils::Character();
    // Done once per component: later grades change the numbers below but keep the first grade's
    // visual and the single subscription.
    if (!initialized_) {
        initialized_ = true;
        enemiesExcluded_.reserve(kReserve);
        enemyQ_.reserve(kReserve);
        sb_.reserve(256);
        if (passive.chainQuakeVfx) {
            vfx_ = *passive.chainQuakeVfx;
            hasVfx_ = true;
            GameStaticEvents::InvokePreloadPoolableObjectEvent(vfx_.impactVfxPoolKey);
        }
        Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &ChainQuakeComponent::StaticEvents_OnEnemyDamaged));
    }
    quakeMainParam_ = passive.quakeMainParam;
    chainedDmgMultiplier_ = passive.chainedDmgMultiplier;
    quakeRange_ = passive.quakeRange;
    chainedQuakeRange_ = passive.chainedQuakeRange;
    // A cooldown already running keeps its length, since StartCooldown copies this value when it
    // begins.
    cooldown_ = passive.cooldown;
}

bool ChainQuakeComponent::Excluded(const Combat::EnemyEntity* enemy) const {
    return std::any_of(enemiesExcluded_.begin(), enemiesExcluded_.end(),
                       [enemy](const Engine::Handle<Combat::EnemyEntity>& e) { return e.get() == enemy; });
}

void ChainQuakeComponent::StaticEvents_OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result,
                                                      Combat::ReactionType, Player::PassiveCategory category,
                                                      Player::SkillAction action) {
    Combat::EnemyEntity* enemy = StruckEnemy(result);
    if (!enemy) return;
    // The routine's first step runs here and now, so the cooldown is already set for the rest of
    // this handler and every later hit of the frame.
    if (!onCooldown_ && ActionCheck(action)) Engine::Routines::Start(*this, StartChainQuake(this, enemy));
    // If the quake at A hits B and C, both are queued; when the one at B then hits A, C and D,
    // only D is added.
    if (category == Player::PassiveCategory::ChainQuake && !Excluded(enemy)) {
        enemyQ_.emplace_back(enemy);
        enemiesExcluded_.emplace_back(enemy);
    }
}

void ChainQuakeComponent::DealDamageInArea(Engine::Vec3 center, float range, Combat::DamageParameters& param) {
    Player::Character* character = character_.get();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    const AliveEnemies alive;
    for (Combat::EnemyEntity* enemy : alive) {
        const Combat::Health* health = enemy->health.get();
        if (!health || health->IsDead()) continue;
        const Engine::Vec3 d = enemy->object().position() - center;
        // Compares squares over all three axes, and the edge counts: at range 3 an enemy 3 units
        // away gives 9 <= 9 and is hit.
        if (d.x * d.x + d.y * d.y + d.z * d.z <= range * range) DealBlessingHit(param, stats, *enemy, Player::PassiveCategory::ChainQuake);
    }
}

void ChainQuakeComponent::PlayChainQuakeVfx(Engine::Vec3 position, float range) {
    if (!hasVfx_) return;
    // Equal bounds pin the effect's size to the range that deals the damage.
    vfx_.sizeMin = range;
    vfx_.sizeMax = range;
    vfx_.PlayImpactVfx(position);
}

Engine::Routine ChainQuakeComponent::StartChainQuake(Engine::Handle<ChainQuakeComponent> self, Engine::Handle<Combat::EnemyEntity> start) {
    // Drops whatever an older chain still had waiting.
    self->enemyQ_.clear();
    self->queueHead_ = 0;
    // A new trigger starts a new cycle of exclusions.
    if (self->forgetWhenChainEnds_) {
        self->forgetWhenChainEnds_ = false;
        self->enemiesExcluded_.clear();
    }
    // Excluded before its own quake strikes it, so that hit does not queue it for another.
    if (!self->Excluded(start.get())) self->enemiesExcluded_.push_back(start);
    Engine::Routines::Start(*self, StartCooldown(self));
    co_await Engine::WaitSeconds(kQuakeDelay);
    // Either may be gone after the delay; the quake is then lost although its cooldown has begun.
    if (!self || !start) co_return;
    Player::Character* character = self->character_.get();
    Combat::DamageParameters copy = BlessingDamageCopy(self->quakeMainParam_, character ? character->entityStats.get() : nullptr);
    const Engine::Vec3 at = start->object().position();
    self->PlayChainQuakeVfx(at, self->quakeRange_);
    self->DealDamageInArea(at, self->quakeRange_, copy);
    if (!self) co_return;
    GameStaticEvents::InvokeFeedbackEffectActivatedEvent(Foundation::FeedbackEffectType::Shake02);
    Engine::Routines::Start(*self, ChainQuakeResonance(self, copy));
}

Engine::Routine ChainQuakeComponent::ChainQuakeResonance(Engine::Handle<ChainQuakeComponent> self, Combat::DamageParameters chained) {
    // The resonance keeps the grade's multiplier only: the passive-damage bonus was the first
    // quake's.
    chained.multiplier = self->chainedDmgMultiplier_ * self->quakeMainParam_.multiplier;
    // A count rather than a flag, because a new trigger can start a second chain before the first
    // has ended.
    ++self->resonating_;
    while (self && self->queueHead_ < self->enemyQ_.size()) {
        // The handle is copied and the head moved on before any damage, since the hits append to
        // enemyQ_ and may move its storage.
        Engine::Handle<Combat::EnemyEntity> enemy = self->enemyQ_[self->queueHead_++];
        // Taking the last entry empties the vector before that enemy's quake, so newly struck
        // enemies start again at index 0 and used entries do not pile up.
        if (self->queueHead_ == self->enemyQ_.size()) {
            self->enemyQ_.clear();
            self->queueHead_ = 0;
        }
        if (Combat::EnemyEntity* e = enemy.get()) {
            const Engine::Vec3 at = e->object().position();
            self->PlayChainQuakeVfx(at, self->chainedQuakeRange_);
            self->DealDamageInArea(at, self->chainedQuakeRange_, chained);
            GameStaticEvents::InvokeFeedbackEffectActivatedEvent(Foundation::FeedbackEffectType::Shake01);
        }
        co_await Engine::WaitSeconds(kChainDelay);
    }
    if (!self) co_return;
    // The last chain to end clears the exclusions, but only if the cooldown ran out meanwhile;
    // otherwise StartCooldown does it later.
    if (--self->resonating_ == 0 && self->forgetWhenChainEnds_) {
        self->forgetWhenChainEnds_ = false;
        self->enemiesExcluded_.clear();
    }
}

Engine::Routine ChainQuakeComponent::StartCooldown(Engine::Handle<ChainQuakeComponent> self) {
    self->onCooldown_ = true;
    self->currentCdTimer_ = self->cooldown_;
    while (self && self->currentCdTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        self->currentCdTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->currentCdTimer_ = 0.f;
    self->onCooldown_ = false;
    // Clearing now would let the running chain queue enemies it has already shaken, so it could
    // pass back and forth between them.
    if (self->resonating_ > 0)
        self->forgetWhenChainEnds_ = true;
    else
        self->enemiesExcluded_.clear();
}

std::string ChainQuakeComponent::GetDescription() {
    sb_.clear();
    // Ranges are shown in hundredths of a unit, so 2.5 prints as 250.
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_ChainQuake_01", "Table_Blessings"), quakeRange_ * 100.f,
                          chainedQuakeRange_ * 100.f, chainedDmgMultiplier_, cooldown_);
    sb_ += '\n';
    sb_ += RunStatisticsLine(Player::PassiveCategory::ChainQuake);
    return sb_;
}

}  // namespace Duskreach::Passives
