/*
 * Declares the effect as an asset of tuning values and a component that copies them when it is
 * initialized. The component is a small state machine: with both flags false it is ready, then
 * furyActive_ is true, then onCooldown_ is true, then it is ready again. Two event handlers feed
 * it, one for the player's HP and one for damage to enemies, and two static routines move it from
 * phase to phase.
 */
#pragma once
// Scarlet Fury: when the player's HP falls to a share of the maximum, a buff and a fury during
// which basic attacks roll conditions on what they hit; then a rest.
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
class Enemy;
}

namespace Duskreach::SetEffects {

class GearSetScarletFury : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetScarletFury";
    static constexpr const char* kIdentifier = "Scarlet Fury";

    Combat::BuffParameters scarletBuffs;
    Combat::ConditionParameters onHitConditions;
    float percentHpTrigger = 40.f;  // percent of the player's maximum HP
    float scarletDuration = 6.f;
    // Counted from the end of the fury, not from its start: with 6 and 15 the effect can start
    // again after about 21 seconds at the earliest.
    float cooldown = 15.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearScarletFuryComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetScarletFury& asset);
    std::string PassiveIdentifier() const override { return GearSetScarletFury::kIdentifier; }
    std::string GetDescription() override;
    // The seconds left of the fury or of the rest, whichever is running; 0 when the effect is
    // ready.
    float GetPassiveDisplayable() const override { return currentTimer_; }
    float GetPassiveDisplayablePercent() const override;
    // The effect keeps no damage counters, so it offers nothing to load after a gear change.
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    bool furyActive() const { return furyActive_; }
    bool onCooldown() const { return onCooldown_; }

private:
    void UndoEffect() override;
    void OnHpChanged(float hpFraction, int currentHp);
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType, Player::PassiveCategory,
                        Player::SkillAction action);
    // Static and given a handle, because the component may be destroyed while the routine is
    // suspended; a handle can be tested for that, unlike a plain this.
    static Engine::Routine Fury(Engine::Handle<GearScarletFuryComponent> self);
    static Engine::Routine Cooldown(Engine::Handle<GearScarletFuryComponent> self);

    Combat::BuffParameters scarletBuffs_;
    Combat::ConditionParameters onHitConditions_;
    float percentHpTrigger_ = 0.f;  // fraction
    float scarletDuration_ = 0.f;
    float cooldown_ = 0.f;
    // Shared by both phases; the flags below tell which one it is measuring.
    float currentTimer_ = 0.f;
    bool onCooldown_ = false;
    bool furyActive_ = false;
    Engine::RoutineHandle furyRoutine_;
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects
