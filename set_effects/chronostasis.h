#pragma once
// Chronostasis: a hit that leaves the player at or below a share of maximum HP freezes the
// player: conditions cleansed, no damage, no conditions, no control, a heal by a share of MAG
// every tick; when the stasis ends, enemies close by get the push conditions rolled.
#include "combat/condition_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_result.h"
#include "engine/core/math.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::SetEffects {

class GearSetChronostasis : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetChronostasis";
    static constexpr const char* kIdentifier = "Chronostasis";
    // Squared distance below which the end of a stasis pushes an enemy.
    static constexpr float kPushReachSquared = 16.f;
    // A tick shorter than a frame would never let the stasis end.
    static constexpr float kShortestTick = 1.f / 60.f;

    float activationThreshold = 30.f;  // percent of maximum HP
    float cooldown = 60.f;
    float duration = 3.f;
    float healParam = 10.f;  // percent of MAG per tick
    float healTick = 1.f;
    Combat::ConditionParameters chronoPush;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearChronostasisComponent : public SetEffectComponent {
public:
    // The tint the player wears while frozen.
    Engine::Color chronoColor{0.55f, 0.8f, 1.f, 1.f};

    void InitializeComponent(const GearSetChronostasis& asset);
    std::string PassiveIdentifier() const override { return GearSetChronostasis::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return currentCooldown_; }
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCooldown_ / cooldown_ : 0.f; }
    Gear::GearSetCounters GetPassiveData() const override { return {totalHeals_, 0, 0, 0}; }
    void LoadPassiveData(int value1, int, int, int) override { totalHeals_ = value1; }

    int totalHeals() const { return totalHeals_; }
    bool inStasis() const { return inStasis_; }
    bool onCooldown() const { return onCooldown_; }

private:
    void UndoEffect() override;
    void OnTakeDamage(float hpFraction, int currentHp, const Combat::DamageResult& hit);
    void ChronostasisOn();
    void ChronostasisOff();
    void KnockbackEnemiesAround();
    static Engine::Routine ActivateChronostasis(Engine::Handle<GearChronostasisComponent> self);
    static Engine::Routine StartCooldown(Engine::Handle<GearChronostasisComponent> self);

    bool inRun_ = false;
    float activationThreshold_ = 0.f;  // fraction
    float healParam_ = 0.f;            // fraction
    float cooldown_ = 0.f;
    float duration_ = 0.f;
    float healTick_ = 1.f;
    Combat::ConditionParameters chronoPush_;
    Engine::Color originalColor_;
    bool inStasis_ = false;
    bool onCooldown_ = false;
    float currentCooldown_ = 0.f;
    int heal_ = 0;
    Engine::RoutineHandle cooldownHandle_;
    Engine::RoutineHandle chronostasisHandle_;
    int totalHeals_ = 0;
};

}  // namespace Duskreach::SetEffects
