/*
 * Declares the set in two halves: an asset that holds the numbers read from JSON, and a component
 * on the player that holds the running state. ExecutePassiveAbility links them by installing the
 * component and handing it the asset to copy from. The component is ready, under its barrier or
 * cooling down, as told by two flags, and two event handlers and two routines move it along.
 */
#pragma once
// EarthDomain: a listed reaction the player causes raises a stone barrier for a few seconds;
// while it stands a share of every hit the player deals becomes shield, and when it falls the
// player's whole shield bursts round the player as physical damage and is spent.
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <vector>

namespace Duskreach::Combat {
class Reaction;
}
namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::SetEffects {

class GearSetEarthDomain : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetEarthDomain";
    static constexpr const char* kIdentifier = "Earth Domain";
    // Upper limit on enemies handed to the search for one burst.
    static constexpr int kTargets = 36;

    // If this list is empty, no reaction matches and the barrier never rises.
    std::vector<Combat::ReactionType> reactionTypes;
    float geoResonanceDuration = 5.f;
    float geoResonanceCooldown = 10.f;
    float percentOfDamageAsShield = 20.f;  // percent
    float range = 3.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearEarthDomainComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetEarthDomain& asset);
    std::string PassiveIdentifier() const override { return GearSetEarthDomain::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return currentTimer_; }
    float GetPassiveDisplayablePercent() const override;
    // These counters come back through LoadPassiveData in the same order, so the two have to
    // change together.
    Gear::GearSetCounters GetPassiveData() const override { return {damageDealt_, shieldGranted_, highestDamageDealt_, 0}; }
    void LoadPassiveData(int value1, int value2, int value3, int) override;

    bool barrierStanding() const { return barrierActive_; }
    bool onCooldown() const { return onCooldown_; }
    int shieldGranted() const { return shieldGranted_; }

private:
    void OnReactionTriggered(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats* target);
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType, Player::PassiveCategory category,
                        Player::SkillAction);
    void DealDamageToNearbyEnemies();
    // Static and given a handle, because the routine can still be suspended when the component is
    // destroyed; a plain this pointer would then dangle.
    static Engine::Routine StoneBarrier(Engine::Handle<GearEarthDomainComponent> self);
    static Engine::Routine StartCooldown(Engine::Handle<GearEarthDomainComponent> self);

    std::vector<Combat::ReactionType> reactionTypes_;
    float duration_ = 0.f;
    float cooldown_ = 0.f;
    float shieldShare_ = 0.f;  // fraction
    float range_ = 0.f;
    // While either flag is set, new reactions are ignored.
    bool barrierActive_ = false;
    bool onCooldown_ = false;
    // Seconds left of whichever phase is running, barrier or cooldown; the flags tell which one it
    // is.
    float currentTimer_ = 0.f;
    // Each handle is killed before its routine is started again, so that two countdowns never work
    // on the one timer.
    Engine::RoutineHandle barrierRoutine_;
    Engine::RoutineHandle cooldownRoutine_;
    int shieldGranted_ = 0;
};

}  // namespace Duskreach::SetEffects
