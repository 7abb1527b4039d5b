/*
 * Splits the set effect into a shared asset and a component that runs on the user. The asset holds
 * the tunable numbers and is applied through a const method, so state that changes in play sits in
 * the component instead: InitializeComponent takes the asset, and the private fields mirror its
 * zone, radius, damage and cooldown values. Damage arrives through OnEnemyDamaged, while the
 * explosion and the cooldown are routines of their own. currentCooldown_ is what the two display
 * getters report.
 */
#pragma once
// UmbralDespair: a hit of skill A, B or C opens a damage zone under the struck enemy; when the
// zone ends it detonates over the zone's pull radius. Every hit tagged UmbralDespair counts
// towards its totals.
#include "abilities/ability_data.h"
#include "abilities/effects/add_damage_zone_skill_effect.h"
#include "combat/damage_parameters.h"
#include "engine/flow/routine.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

#include <memory>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
struct DamageResult;
}

namespace Duskreach::SetEffects {

class GearSetUmbralDespair : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetUmbralDespair";
    static constexpr const char* kIdentifier = "Umbral Despair";
    static constexpr float kExplosionDelay = 0.1f;
    static constexpr int kTargets = 40;

    // None leaves only the explosion, after zoneDuration over explosionRadius.
    std::shared_ptr<Abilities::AbilityEffects::AddDamageZoneSkillEffect> damageZoneEffect;
    float zoneDuration = 2.f;
    float explosionRadius = 2.f;
    Combat::DamageParameters umbralParam{.damageType = Combat::DamageType::Magical, .baseDamage = 30.f, .multiplier = 1.f};
    float cooldown = 6.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);


};

class GearUmbralDespairComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetUmbralDespair& asset);
    std::string PassiveIdentifier() const override { return GearSetUmbralDespair::kIdentifier; }
    std::string GetDescription() override;
    float GetPassiveDisplayable() const override { return currentCooldown_; }
    // Share of the cooldown still to run, so it falls as the timer does: 1.5 s left of 6 s gives
    // 0.25. The test keeps a zero cooldown from dividing by zero.
    float GetPassiveDisplayablePercent() const override { return cooldown_ > 0.f ? currentCooldown_ / cooldown_ : 0.f; }

private:
    void OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                        Player::PassiveCategory category, Player::SkillAction action);
    // Static, with a handle in place of this, because a routine can be suspended when its
    // component is destroyed. The position, duration and radius come by value and live in the
    // coroutine's frame.
    static Engine::Routine Explosion(Engine::Handle<GearUmbralDespairComponent> self, Engine::Vec3 at, float duration, float radius);
    static Engine::Routine Cooldown(Engine::Handle<GearUmbralDespairComponent> self);

    std::shared_ptr<Abilities::AbilityEffects::AddDamageZoneSkillEffect> zone_;
    float zoneDuration_ = 0.f;
    float explosionRadius_ = 0.f;
    Combat::DamageParameters umbralParam_;
    bool initialized_ = false;
    std::shared_ptr<Abilities::AbilityData> data_;
    float cooldown_ = 0.f;
    float currentCooldown_ = 0.f;
    bool onCooldown_ = false;
    Engine::RoutineHandle cooldownRoutine_;
};

}  // namespace Duskreach::SetEffects
