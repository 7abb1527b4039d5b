/*
 * Holds the settings, timers and routine handles that the blessing's loops share, and exposes the
 * cooldown to the display. The routines are static and take a handle to the component, so after a
 * wait they can test whether it still exists before touching its members.
 */
#pragma once
// RadiantOnslaught on the player: a half-second tick starts an onslaught whenever the blessing is
// ready; the onslaught fires one shot a step at a random enemy in range and ends when its shots
// are spent or its time is up, then the cooldown runs. Orbs circle the player, faster while it
// fires.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/resources/sound_effect_so.h"
#include "passives/i_passive_displayable.h"

#include <memory>
#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Passives {

class RadiantOnslaughtPassive;

class RadiantOnslaughtComponent : public Engine::Component, public IPassiveDisplayable {
public:
    static constexpr float kTickInterval = 0.5f;
    // Seconds per full turn of the orbs, so the smaller onslaught value spins them faster.
    static constexpr float kRestTurn = 3.f;
    static constexpr float kOnslaughtTurn = 0.667f;

    void InitializeRadiantOnslaught(const RadiantOnslaughtPassive& passive);

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCdTimer_ / cooldown_ : 0.f; }
    std::string GetDescription() override;

    // True from the start of an onslaught until its cooldown has run out, not just during the
    // rest.
    bool onCooldown() const { return onCooldown_; }
    int onslaughtCount() const { return onslaughtCount_; }
    float turnSeconds() const { return turnSeconds_; }

protected:
    void OnDisable() override {
        tickHandle_.Kill();
        onslaughtHandle_.Kill();
        spinHandle_.Kill();
    }

private:
    void DealDamage(Combat::EnemyEntity& enemy);
    static Engine::Routine Tick(Engine::Handle<RadiantOnslaughtComponent> self);
    static Engine::Routine Onslaught(Engine::Handle<RadiantOnslaughtComponent> self);
    static Engine::Routine Shoot(Engine::Handle<RadiantOnslaughtComponent> self, Engine::Handle<Combat::EnemyEntity> enemy);
    static Engine::Routine StartCooldown(Engine::Handle<RadiantOnslaughtComponent> self);
    static Engine::Routine Spin(Engine::Handle<RadiantOnslaughtComponent> self);

    Engine::Handle<Player::Character> character_;
    Combat::DamageParameters dmgParam_;
    std::vector<std::shared_ptr<const Combat::ConditionParameters>> condiParams_;
    Abilities::ImpactEffectSO impactEffect_;
    // Tells whether impactEffect_ was filled, as a grade may come without one.
    bool hasImpact_ = false;
    Foundation::SoundEffectSO shootSfx_;
    float dmgIncrease_ = 0.f;
    int onslaughtHits_ = 0;
    float fireRate_ = 1.f;
    float hitDelay_ = 0.f;
    // Squared once at setup, so the range search can compare squared distances: a range of 5 is
    // stored as 25.
    float rangeSqr_ = 0.f;
    float cooldown_ = 0.f;
    float currentCdTimer_ = 0.f;
    bool onCooldown_ = false;
    // Shots launched in the current onslaught; it is both the stop condition and the factor of the
    // damage increase, and returns to zero when the next onslaught starts.
    int onslaughtCount_ = 0;
    Engine::RoutineHandle tickHandle_;
    Engine::RoutineHandle onslaughtHandle_;
    Engine::RoutineHandle spinHandle_;
    Engine::ObjectHandle rotationPoint_;
    std::vector<Engine::ObjectHandle> muzzles_;
    std::size_t nextMuzzle_ = 0;
    float turnSeconds_ = kRestTurn;
    // Scratch list refilled at each onslaught step. It holds raw pointers, so read it only right
    // after the search; a shot that waits keeps a handle instead.
    std::vector<Combat::EnemyEntity*> enemiesInRange_;
    bool initialized_ = false;
    std::string sb_;
};

}  // namespace Duskreach::Passives
