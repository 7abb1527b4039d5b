/*
 * Banks the damage enemies take from reagents and reactions and, once the bank is full and a crowd
 * is near, spends it as an expanding area hit. OnEnemyDamaged fills the charge and starts
 * CountRoutine, which polls for enemies; ActivateReactionDischarge then starts FieldRoutine for
 * the strikes, and StartCooldown holds the next cycle back. The flags fieldReady_ and onCooldown_
 * keep these stages apart. InitialiseReactionDischargePassive has to run first, because it makes
 * the subscription that drives the cycle.
 */
#include "passives/blessings/reaction_discharge_component.h"

#include "combat/action_chain_manager.h"
#include "combat/enemy_entity.h"
#include "combat/health.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/ease.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/blessing_hit.h"
#include "passives/blessing_sound.h"
#include "passives/blessings/blessing_look.h"
#include "passives/blessings/reaction_discharge_passive.h"
#include "passives/enemies_in_range.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

void ReactionDischargeComponent::InitialiseReactionDischargePassive(const ReactionDischargePassive& passive) {
    character_ = Foundation::Utils::Character();
    // The same component can be initialised again with another grade. A second subscription would
    // add every hit to the charge twice, so the listener, the two looks and the impact effect are
    // set up on the first call only.
    if (!listening_) {
        listening_ = true;
        enemiesInRange_.reserve(80);
        struck_.reserve(80);
        sb_.reserve(256);
        Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &ReactionDischargeComponent::OnEnemyDamaged));
        // Diameter 2 at scale 1: the field's scale is its radius.
        dischargeField_ = &MakeBlessingLook(object(), "DischargeField", Engine::Shape::Ring, 2.f, {0.4f, 0.95f, 0.85f, 0.7f}, 5);
        dischargeReadyVisual_ = &MakeBlessingLook(object(), "DischargeReady", Engine::Shape::Ring, 1.1f, {0.4f, 0.95f, 0.85f, 0.9f}, 6);
        if (passive.impactEffect) {
            impactEffect_ = *passive.impactEffect;
            hasImpact_ = true;
            GameStaticEvents::InvokePreloadPoolableObjectEvent(impactEffect_.impactVfxPoolKey);
        }
    }
    // The grade's numbers are copied on every call, so a new grade replaces the old ones in place.
    dischargeParam_ = passive.damageParameters;
    activationSfx_ = passive.activationSoundEffect;
    damageThreshold_ = passive.damageThreshold;
    rangeSqr_ = passive.range * passive.range;
    cooldown_ = passive.cooldown;
    enemiesNearby_ = passive.enemiesNearby;
    damageChargeMultiplier_ = passive.damageChargeMultiplier;
    searchInterval_ = passive.searchInterval;
    initialScale_ = passive.initialScale;
    endScale_ = passive.endScale;
    tweenScaleDuration_ = passive.tweenScaleDuration;
    tweenDuration_ = passive.tweenDuration;
    // A new grade starts with an empty charge. A CountRoutine still waiting finds fieldReady_
    // false when it wakes and ends by itself; a rest already under way runs on.
    fieldReady_ = false;
    currentDamageStored_ = 0;
    if (Engine::Object* o = dischargeReadyVisual_.get()) o->SetActive(false);
    if (Engine::Object* o = dischargeField_.get()) o->SetActive(false);
}

void ReactionDischargeComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                                Player::PassiveCategory, Player::SkillAction) {
    // The charge is capped at the threshold: with 300, a store of 290 and a hit of 25 gives 300,
    // not 315. It also fills during the rest, since the cooldown is tested only afterwards.
    if (result.damageType == Combat::DamageType::Reagent || result.damageType == Combat::DamageType::Reaction)
        currentDamageStored_ = std::min(damageThreshold_, currentDamageStored_ + result.damageAmount);
    // Tested on every damage event, whatever its type. A charge filled during the rest therefore
    // becomes ready at the first enemy hit after the rest ends.
    if (fieldReady_ || onCooldown_ || currentDamageStored_ < damageThreshold_) return;
    fieldReady_ = true;
    if (Engine::Object* o = dischargeReadyVisual_.get()) o->SetActive(true);
    // An earlier count may still be asleep after a new grade cleared the flag; left alive, it
    // would see the flag set again and search alongside the new one.
    searchRoutine_.Kill();
    searchRoutine_ = Engine::Routines::Start(*this, CountRoutine(this));
}

Engine::Routine ReactionDischargeComponent::CountRoutine(Engine::Handle<ReactionDischargeComponent> self) {
    while (self && self->fieldReady_) {
        EnemiesInRange(self->object().position(), self->rangeSqr_, RangeEdge::Strict, self->enemiesInRange_);
        // Strictly more than enemiesNearby_: a value of 1 needs two enemies in range.
        if (static_cast<int>(self->enemiesInRange_.size()) > self->enemiesNearby_) {
            self->ActivateReactionDischarge();
            // The discharge raises events and may deal damage, so the component is checked again
            // before the rest starts on it.
            if (self) Engine::Routines::Start(*self, StartCooldown(self));
            co_return;
        }
        co_await Engine::WaitSeconds(self->searchInterval_);
    }
}

void ReactionDischargeComponent::ActivateReactionDischarge() {
    Player::Character* character = character_.get();
    Combat::DamageParameters copy = BlessingDamageCopy(dischargeParam_, character ? character->entityStats.get() : nullptr);
    // The charge goes into the local copy, leaving dischargeParam_ unchanged for the next burst. A
    // store of 300 at a multiplier of 0.1 adds 30 base damage.
    copy.baseDamage += damageChargeMultiplier_ * static_cast<float>(currentDamageStored_);
    fieldReady_ = false;
    if (Engine::Object* o = dischargeReadyVisual_.get()) o->SetActive(false);
    if (Engine::Object* o = dischargeField_.get()) o->SetActive(true);
    GameStaticEvents::InvokeFeedbackEffectActivatedEvent(Foundation::FeedbackEffectType::Shake04);
    PlayBlessingSound(activationSfx_, object().position());
    // Emptied only after the bonus above has been taken from it.
    currentDamageStored_ = 0;
    Engine::Routines::Start(*this, FieldRoutine(this, copy));
}

Engine::Routine ReactionDischargeComponent::FieldRoutine(Engine::Handle<ReactionDischargeComponent> self, Combat::DamageParameters copy) {
    // The list belongs to the component, not to one burst, so a burst has to end before the next
    // begins. With the default 0.6 s field and 8 s rest it does.
    self->struck_.clear();
    float elapsed = 0.f;
    while (self) {
        // A growth time of 0 gives the full radius at once instead of dividing by zero.
        const float grow = self->tweenScaleDuration_ > 0.f ? std::min(elapsed / self->tweenScaleDuration_, 1.f) : 1.f;
        // OutQuad grows fast, then slows. From 0.3 to 3 over 0.3 s, at 0.15 s grow is 0.5, the
        // eased value 0.75 and the radius 0.3 + 2.7 * 0.75 = 2.325.
        const float radius = self->initialScale_ + (self->endScale_ - self->initialScale_) * Engine::Evaluate(Engine::Ease::OutQuad, grow);
        if (Engine::Object* field = self->dischargeField_.get()) field->SetLocalScale({radius, radius, 1.f});
        // The edge strikes each enemy it reaches once.
        Player::Character* character = self->character_.get();
        Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
        // Read again each frame, so the field moves with the component's object.
        const Engine::Vec3 center = self->object().position();
        const AliveEnemies alive;
        for (Combat::EnemyEntity* enemy : alive) {
            // A strike on an earlier enemy may have ended this component, so it is checked before
            // each use in the loop.
            if (!self) co_return;
            const Combat::Health* health = enemy->health.get();
            if (!health || health->IsDead()) continue;
            if (std::any_of(self->struck_.begin(), self->struck_.end(), [enemy](const auto& h) { return h.get() == enemy; })) continue;
            const Engine::Vec3 d = enemy->object().position() - center;
            // Distance is measured in the x-y plane and compared squared, which needs no square
            // root.
            if (d.x * d.x + d.y * d.y > radius * radius) continue;
            // Noted before the hit, while the pointer is still good; the hit may destroy the
            // enemy.
            self->struck_.emplace_back(enemy);
            if (self->hasImpact_) self->impactEffect_.PlayImpactVfx(enemy->object().position());
            DealBlessingDirectHit(copy, stats, *enemy, Player::PassiveCategory::ReactionDischarge);
            if (Combat::ActionChainManager* chains = Combat::ActionChainManager::Instance()) chains->ActionChained(1);
        }
        // Tested after the strikes, so even a tweenDuration_ of 0 gets one pass. Between full
        // growth and this end the field stays at endScale_ and still strikes enemies that walk in.
        if (!self || elapsed >= self->tweenDuration_) break;
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
    }
    if (!self) co_return;
    if (Engine::Object* field = self->dischargeField_.get()) field->SetActive(false);
}

Engine::Routine ReactionDischargeComponent::StartCooldown(Engine::Handle<ReactionDischargeComponent> self) {
    self->onCooldown_ = true;
    // The length is taken once, so a cooldown changed by a new grade applies from the next rest.
    self->currentCooldownTimer_ = self->cooldown_;
    while (self && self->currentCooldownTimer_ > 0.f) {
        co_await Engine::NextFrame();
        // The component can go away during the wait, so the handle is tested before the timer is
        // touched.
        if (!self) co_return;
        self->currentCooldownTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->currentCooldownTimer_ = 0.f;
    self->onCooldown_ = false;
}

std::string ReactionDischargeComponent::GetDescription() {
    sb_.clear();
    // The multiplier turned round for the text: 0.1 base damage per stored point reads as 10
    // stored points for one base damage.
    const float perPoint = damageChargeMultiplier_ != 0.f ? 1.f / damageChargeMultiplier_ : 0.f;
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_ReactionDischarge_02", "Table_Blessings"), damageThreshold_, perPoint,
                          cooldown_);
    sb_ += '\n';
    sb_ += RunStatisticsLine(Player::PassiveCategory::ReactionDischarge);
    return sb_;
}

}  // namespace Duskreach::Passives
