/*
 * Declares the two halves of the set: a shared asset with the tunable values and texts, and a
 * component on the player that holds the state for a run. ExecutePassiveAbility is const and
 * leaves the asset unchanged; what the effect needs later is copied into the component by
 * InitializeComponent.
 */
#pragma once
// ArcanumCalamity: every reaction the player causes adds reaction-chain stacks, grants a buff
// and, a third of a second later, explodes around the reacting enemy.
#include "combat/buff_parameters.h"
#include "combat/damage_parameters.h"
#include "engine/flow/routine.h"
#include "set_effects/set_effect_asset.h"
#include "set_effects/set_effect_component.h"

namespace Duskreach::Combat {
class Reaction;
}

namespace Duskreach::SetEffects {

class GearSetArcanumCalamity : public SetEffectAsset {
public:
    static constexpr const char* kKind = "GearSetArcanumCalamity";
    static constexpr const char* kIdentifier = "Arcanum Calamity";
    // Seconds between the reaction and the explosion.
    static constexpr float kExplosionDelay = 0.333f;
    // Passed with the radius to the enemy search of each explosion.
    static constexpr int kTargets = 36;

    Combat::DamageParameters damageParameters{.damageType = Combat::DamageType::Magical, .baseDamage = 20.f, .multiplier = 1.f};
    Combat::BuffParameters buffParameters;
    // Stacks added to the action chain per reaction, on top of whatever the chain counts itself.
    int additionalReactionChain = 1;
    float radius = 2.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::shared_ptr<const Gear::GearSetAbility> Read(const Engine::Json& data);
};

class GearArcanumCalamityComponent : public SetEffectComponent {
public:
    void InitializeComponent(const GearSetArcanumCalamity& asset);
    std::string PassiveIdentifier() const override { return GearSetArcanumCalamity::kIdentifier; }
    std::string GetDescription() override;

private:
    void OnReactionTriggered(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats* target);
    // Takes a handle instead of using this, since it outlasts the call that started it.
    static Engine::Routine Explode(Engine::Handle<GearArcanumCalamityComponent> self, Engine::Vec3 at);

    // Copies of the asset's values; until InitializeComponent has run in a run scene, the chain
    // bonus and radius are zero.
    Combat::DamageParameters damageParameters_;
    Combat::BuffParameters buffParameters_;
    int additionalReactionChain_ = 0;
    float radius_ = 0.f;
};

}  // namespace Duskreach::SetEffects
