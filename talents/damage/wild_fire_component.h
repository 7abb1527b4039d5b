#pragma once
// The player's element on a living enemy that is not a boss burns a share of its maximum health.
#include "combat/element_type.h"
#include "talents/talent_component.h"

namespace Duskreach::Combat {
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class WildFireComponent : public TalentComponent {
public:
    Combat::ElementType elementApplied = Combat::ElementType::None;
    float percentageOfMaxHealth = 0.f;

    void ApplyTalentEffect(int level) override;

private:
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
};

}  // namespace Duskreach::Glyphs::Effects
