#pragma once
// A step that completes at once. Hands an element, with a chance, to the user's next attack; none when the draw misses.
#include "abilities/ability_effect.h"
#include "combat/element_type.h"

namespace Duskreach::Abilities::AbilityEffects {

class AddElementEffect : public AbilityEffect {
public:
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    // A fraction from 0 to 1.
    float applyChance = 1.f;

    // A fresh draw from 0 to 1, both included: true when it is at most applyChance.
    bool CanApplyElement() const;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
