/*
 * Declares the asset with the buff, the conditions and the gate time, and the component that turns
 * dodges and hits into their use. InitializeComponent copies the asset's values and subscribes the
 * two private handlers, which share the armed flag. The public getters only expose the gate's
 * timer and that flag.
 */
#pragma once
// Swift Strike: a hit the dodge lets pass gives a buff, unless one was given a moment ago, and
// arms one basic attack that rolls conditions on the enemy it lands on. A parry arms nothing.
#include "combat/buff_parameters.h"
#include "combat/condition_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::Enemies {
// Named only as a handle's type here, so the full definition is not needed.
class Enemy;
}

namespace Duskreach::SetEffects {

class GearSetSwiftStrike : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetSwiftStrike";
    static constexpr const char* kIdentifier = "Swift Strike";

    Combat::BuffParameters evadeBuff;
    Combat::ConditionParameters firstStrikeConditions;
    float buffDuration = 6.f;  // no new buff within this time

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearSwiftStrikeComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetSwiftStrike& asset);
    std::string PassiveIdentifier() const override { return GearSetSwiftStrike::kIdentifier; }
    std::string GetDescription() override;
    // Seconds left until a new buff can be given, and 0 when none is being held back.
    float GetPassiveDisplayable() const override { return currentCdTimer_; }
    // The share of the gate still to run: 3 seconds left of 6 gives 0.5. The test avoids a
    // division by zero before set-up or with a duration of zero.
    float GetPassiveDisplayablePercent() const override { return buffDuration_ > 0.f ? currentCdTimer_ / buffDuration_ : 0.f; }
    // The component keeps no running totals, so it offers nothing to load.
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    bool firstStrikeArmed() const { return firstStrikeActive_; }

private:
    void UndoEffect() override { cooldownRoutine_.Kill(); }
    void OnDamageDodged(const Combat::DamageResult&, bool evasion);
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType, Player::PassiveCategory,
                        Player::SkillAction action);
    static Engine::Routine BuffGate(Engine::Handle<GearSwiftStrikeComponent> self);

    Combat::BuffParameters evadeBuff_;
    Combat::ConditionParameters firstStrikeConditions_;
    float buffDuration_ = 0.f;
    float currentCdTimer_ = 0.f;
    // True from an evasion until a basic attack lands on a living enemy. No timer clears it.
    bool firstStrikeActive_ = false;
    bool buffActive_ = false;
    // Kept so that a running countdown can be stopped, both by UndoEffect and before a new one
    // starts.
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects
