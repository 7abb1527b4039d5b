#pragma once
// When the element leaves a living enemy that is not a boss, a magical strike of a flat part plus
// a share of its current health.
#include "combat/element_type.h"
#include "talents/talent_component.h"

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Combat {
class Element;
class ElementHandler;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class CrustalShatterComponent : public TalentComponent {
public:
    Combat::ElementType elementType = Combat::ElementType::None;
    int baseDamage = 0;
    float percentageOfHp = 0.f;
    const Abilities::ImpactEffectSO* visualEffect = nullptr;

    void ApplyTalentEffect(int level) override;

private:
    void HandleElementRemoved(const Combat::Element* reactant, const Combat::Element* reagent, Combat::ElementHandler* handler);
};

}  // namespace Duskreach::Glyphs::Effects
