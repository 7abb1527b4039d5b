#pragma once
// ThunderRage: a long enough action chain starts a rage; while it lasts the player is buffed
// and every basic attack sends a lightning that jumps through the nearby enemies. Each
// lightning keeps its own list of targets, so a second attack never redirects the first.
#include "combat/buff_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
}

namespace Duskreach::SetEffects {

class GearSetThunderRage : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetThunderRage";
    static constexpr const char* kIdentifier = "Thunder Rage";
    // How long the line takes from one target to the next.
    static constexpr float kJumpTime = 0.05f;

    int actionStacksActivation = 20;
    Combat::DamageParameters shockDamage{.damageType = Combat::DamageType::Magical, .baseDamage = 10.f, .multiplier = 0.5f};
    float thunderRageDuration = 6.f;
    Combat::BuffParameters thunderRageBuff;
    int targetsNr = 4;
    float range = 4.f;
    float searchRange = 2.5f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearThunderRageComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetThunderRage& asset);
    std::string PassiveIdentifier() const override { return GearSetThunderRage::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return currentTimer_; }
    float GetPassiveDisplayablePercent() const override {
        return thunderRageActive_ && thunderRageDuration_ > 0.f ? currentTimer_ / thunderRageDuration_ : 1.f;
    }
    bool raging() const { return thunderRageActive_; }

    // The chain a lightning from the centre would follow now, at most count long.
    static void AcquireTargets(Engine::Vec3 centre, float range, float searchRange, int count, std::vector<Combat::EnemyEntity*>& into);

private:
    void OnActionChained(int stacks);
    void OnAutoAttack(int counter, Engine::Vec3 direction, float atkSpeed, bool ranged);
    static Engine::Routine Rage(Engine::Handle<GearThunderRageComponent> self);
    static Engine::Routine Lightning(Engine::Handle<GearThunderRageComponent> self, std::vector<Engine::Handle<Combat::EnemyEntity>> targets,
                                     Combat::DamageParameters param);

    int actionStacksActivation_ = 0;
    Combat::DamageParameters shockDamage_;
    float thunderRageDuration_ = 0.f;
    Combat::BuffParameters thunderRageBuff_;
    int targetsNr_ = 0;
    float range_ = 0.f;
    float searchRange_ = 0.f;
    float currentTimer_ = 0.f;
    bool thunderRageActive_ = false;
    Engine::RoutineHandle rageRoutine_;
    std::vector<Combat::EnemyEntity*> scratch_;
};

}  // namespace Duskreach::SetEffects
