/*
 * Fires timed bursts at random enemies through cooperating routines. Tick starts Onslaught when
 * onCooldown_ is clear; Onslaught launches a Shoot per step that finds a target, then hands over
 * to StartCooldown, which clears the flag. Shoot waits out the hit delay and calls DealDamage,
 * whose bonus depends on the shared onslaughtCount_. Spin runs beside them and reads turnSeconds_,
 * which Onslaught changes.
 */
#include "passives/blessings/radiant_onslaught_component.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/health.h"
#include "combat/ranged_entity.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/blessing_sound.h"
#include "passives/blessings/blessing_look.h"
#include "passives/blessings/radiant_onslaught_passive.h"
#include "passives/enemies_in_range.h"
#include "player/character.h"

#include <cmath>

namespace Duskreach::Passives {

namespace {
constexpr int kMuzzles = 3;
constexpr float kOrbit = 0.8f;
}  // namespace

// The orbs, the impact effect and the spin routine are set up once, while the settings are copied
// on each call. An onslaught already under way isn't stopped: it keeps the step length and time
// limit it computed at its start, but reads the new hit count and damage.
void RadiantOnslaughtComponent::InitializeRadiantOnslaught(const RadiantOnslaughtPassive& passive) {
    character_ = Foundation::Utils::Character();
    if (!initialized_) {
        initialized_ = true;
        enemiesInRange_.reserve(80);
        sb_.reserve(256);
        if (passive.impactEffect) {
            impactEffect_ = *passive.impactEffect;
            hasImpact_ = true;
            Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impactEffect_.impactVfxPoolKey);
        }
        Engine::Object& point = object().world().CreateObject("RotationPoint", &object());
        point.SetLocalPosition({});
        rotationPoint_ = &point;
        for (int i = 0; i < kMuzzles; ++i) {
            Engine::Object& muzzle = MakeBlessingLook(point, "Muzzle", Engine::Shape::Circle, 0.22f, {1.f, 0.95f, 0.6f, 0.9f}, 7);
            // Spaces the orbs evenly on the circle: 0, 120 and 240 degrees, so the second sits at
            // about (-0.4, 0.69).
            const float a = 6.2831853f * static_cast<float>(i) / kMuzzles;
            muzzle.SetLocalPosition({std::cos(a) * kOrbit, std::sin(a) * kOrbit, 0.f});
            muzzle.SetActive(true);
            muzzles_.emplace_back(&muzzle);
        }
        spinHandle_ = Engine::Routines::Start(*this, Spin(this));
    }
    dmgParam_ = passive.damageParameters;
    condiParams_ = passive.condiParams;
    dmgIncrease_ = passive.damageIncreasePerRound;
    onslaughtHits_ = passive.onslaughtHits;
    fireRate_ = passive.fireRate;
    hitDelay_ = passive.hitDelay;
    cooldown_ = passive.cooldown;
    rangeSqr_ = passive.range * passive.range;
    // The old loop is killed first, otherwise each repeat would leave one more tick loop running.
    tickHandle_.Kill();
    tickHandle_ = Engine::Routines::Start(*this, Tick(this));
}

// Turns the orbs once per turnSeconds_: 120 degrees a second at rest, about 540 during an
// onslaught. fmod keeps the angle from growing without bound.
Engine::Routine RadiantOnslaughtComponent::Spin(Engine::Handle<RadiantOnslaughtComponent> self) {
    while (self) {
        if (Engine::Object* point = self->rotationPoint_.get())
            point->SetLocalRotationZ(std::fmod(point->localRotationZ() - 360.f * Engine::Time::deltaTime() / self->turnSeconds_, 360.f));
        co_await Engine::NextFrame();
    }
}

Engine::Routine RadiantOnslaughtComponent::Tick(Engine::Handle<RadiantOnslaughtComponent> self) {
    while (self) {
        if (!self->onCooldown_) {
            // Raised when the onslaught starts, not when it ends, so the flag covers both firing
            // and rest and the next ticks start no second onslaught.
            self->onCooldown_ = true;
            self->onslaughtHandle_.Kill();
            self->onslaughtHandle_ = Engine::Routines::Start(*self, Onslaught(self));
        }
        if (!self) co_return;
        co_await Engine::WaitSeconds(kTickInterval);
    }
}

Engine::Routine RadiantOnslaughtComponent::Onslaught(Engine::Handle<RadiantOnslaughtComponent> self) {
    self->turnSeconds_ = kOnslaughtTurn;
    // fireRate_ must be above zero. At 4 shots a second and 3 hits, a step is 0.25 s and the limit
    // 1 s: that allows four steps, so one may find no target without costing a shot.
    const float t = 1.f / self->fireRate_;
    const float limit = t * static_cast<float>(self->onslaughtHits_ + 1);
    self->onslaughtCount_ = 0;
    float elapsed = 0.f;
    while (self) {
        // The elapsed time grows by a step each step: the limit is counted in steps, not frames.
        if (self->onslaughtCount_ >= self->onslaughtHits_ || elapsed >= limit - 1e-4f) {
            Engine::Routines::Start(*self, StartCooldown(self));
            self->turnSeconds_ = kRestTurn;
            co_return;
        }
        EnemiesInRange(self->object().position(), self->rangeSqr_, RangeEdge::Inclusive, self->enemiesInRange_);
        if (Combat::EnemyEntity* target = PickRandomEnemy(self->enemiesInRange_)) Engine::Routines::Start(*self, Shoot(self, target));
        if (!self) co_return;
        co_await Engine::WaitSeconds(t);
        elapsed += t;
    }
}

Engine::Routine RadiantOnslaughtComponent::Shoot(Engine::Handle<RadiantOnslaughtComponent> self, Engine::Handle<Combat::EnemyEntity> enemy) {
    // Counted at launch, before the delay, so Onslaught sees shots still on their way. A step
    // without a target adds nothing.
    ++self->onslaughtCount_;
    if (!self->muzzles_.empty()) self->nextMuzzle_ = (self->nextMuzzle_ + 1) % self->muzzles_.size();
    PlayBlessingSound(self->shootSfx_);
    co_await Engine::WaitSeconds(self->hitDelay_);
    // Both the component and the enemy may have gone during the wait. An enemy that is dead but
    // still present gets the impact effect but no damage.
    if (!self || !enemy) co_return;
    if (self->hasImpact_) {
        const auto* ranged = enemy->object().GetComponent<Combat::IRangedEntity>();
        self->impactEffect_.PlayImpactVfx(ranged ? ranged->GetRangedTarget() : enemy->object().position());
    }
    const Combat::Health* health = enemy->health.get();
    if (health && !health->IsDead()) self->DealDamage(*enemy);
}

void RadiantOnslaughtComponent::DealDamage(Combat::EnemyEntity& enemy) {
    Player::Character* character = character_.get();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    Combat::DamageParameters copy = BlessingDamageCopy(dmgParam_, stats);
    // Uses the count when the hit lands: an increase of 2 with three shots launched adds 6. The
    // first shot already carries one increase.
    copy.baseDamage += dmgIncrease_ * static_cast<float>(onslaughtCount_);
    // The hit may remove the enemy, so a handle is kept and tested before the enemy is used again.
    Engine::Handle<Combat::EnemyEntity> struck = &enemy;
    DealBlessingHit(copy, stats, enemy, Player::PassiveCategory::RadiantOnslaught);
    if (Combat::ActionChainManager* chains = Combat::ActionChainManager::Instance()) chains->ActionChained(1);
    if (!struck || condiParams_.empty()) return;
    // Picks one entry of the list at random for each hit, rather than applying them all.
    const auto& conditions = condiParams_[static_cast<std::size_t>(Engine::SharedRandom::Next(0, static_cast<int>(condiParams_.size())))];
    if (conditions)
        if (Combat::CombatEvents* events = struck->object().GetComponent<Combat::CombatEvents>())
            conditions->ApplyStateConditionEffect(events, stats);
}

// Counts down by frame time and then lets the next tick fire. A cooldown of zero skips the loop
// and clears the flag straight away.
Engine::Routine RadiantOnslaughtComponent::StartCooldown(Engine::Handle<RadiantOnslaughtComponent> self) {
    self->currentCdTimer_ = self->cooldown_;
    while (self && self->currentCdTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        self->currentCdTimer_ -= Engine::Time::deltaTime();
    }
    if (self) self->onCooldown_ = false;
}

std::string RadiantOnslaughtComponent::GetDescription() {
    sb_.clear();
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_RadiantOnslaught_02", "Table_Blessings"), cooldown_, dmgIncrease_,
                          fireRate_, onslaughtHits_);
    sb_ += '\n';
    sb_ += RunStatisticsLine(Player::PassiveCategory::RadiantOnslaught);
    return sb_;
}

}  // namespace Duskreach::Passives
