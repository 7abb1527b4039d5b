#pragma once
// A step with no action of its own: its element becomes the whole activation's element before
// any step starts (None adds nothing). Completes at once.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/element_type.h"

namespace Duskreach::Abilities::AbilityEffects {

class AddSkillElementEffect : public AbilityEffect, public IAbilityMods {
public:
    Combat::ElementType elementType = Combat::ElementType::Ignis;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    const Combat::Element* GetElement() const override;
    std::shared_ptr<const Combat::ConditionParameters> GetConditionParameters() const override { return nullptr; }
};

}  // namespace Duskreach::Abilities::AbilityEffects
