#pragma once
// An enemy step that hits everything standing in a circle (or, by default, in the flattened
// ellipse of the floor) at once, with damage, an element and conditions, and shows nothing.
#include "abilities/ability_effect.h"
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "engine/physics/layer_mask.h"

#include <optional>

namespace Duskreach::Enemies::Contact {

class ApplyAoeEffectsNoVfx : public Abilities::AbilityEffects::AbilityEffect {
public:
    // The floor is seen at this angle: up and down, the ellipse is radius x cos(35 degrees).
    static constexpr float kEllipseAngle = 35.f;

    bool dealDamage = false;
    Combat::DamageParameters damageParameters;
    bool applyConditions = true;
    std::optional<Combat::ConditionParameters> conditionParameters;
    bool applyElement = false;
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    float chanceToApply = 0.f;  // percent
    bool applyOnTarget = true;
    float radius = 0.f;
    Engine::LayerMask layerMask;
    bool ellipseCast = true;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Contact
