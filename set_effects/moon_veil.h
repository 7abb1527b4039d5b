#pragma once
// Moon Veil: a stretch without a hit taken wraps the player in a veil that adds move speed; the
// first chained action or hit taken breaks it, takes the speed back and gives a combat buff.
// Any hit taken restarts the count to the next veil.
#include "combat/buff_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::SetEffects {

class GearSetMoonVeil : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetMoonVeil";
    static constexpr const char* kIdentifier = "Moon Veil";

    Combat::BuffParameters combatBuffs;
    float outOfCombatMoveSpeed = 1.f;  // flat, while veiled
    float outOfCombatTimer = 5.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearMoonVeilComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetMoonVeil& asset);
    std::string PassiveIdentifier() const override { return GearSetMoonVeil::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return outOfCombatTimer_ - currentOutOfCombatTimer_; }
    float GetPassiveDisplayablePercent() const override {
        return outOfCombatTimer_ > 0.f ? 1.f - currentOutOfCombatTimer_ / outOfCombatTimer_ : 0.f;
    }
    Gear::IGearSetLoadable* LoadableComponent() override { return nullptr; }
    bool veiled() const { return moonVeilActive_; }

private:
    void UndoEffect() override;
    void OnTakeDamage(float, int, const Combat::DamageResult&);
    void OnActionChained(int stacks);
    void BreakIntoBuff();
    void DropVeil();
    void AddSpeed(float amount);
    static Engine::Routine OutOfCombat(Engine::Handle<GearMoonVeilComponent> self);

    Combat::BuffParameters combatBuffs_;
    float outOfCombatTimer_ = 0.f;
    float outOfCombatMoveSpeed_ = 0.f;
    float currentOutOfCombatTimer_ = 0.f;
    bool moonVeilActive_ = false;
    Engine::RoutineHandle outOfCombatRoutine_;
};

}  // namespace Duskreach::SetEffects
