#pragma once
// The player's element on a living enemy that is not a boss brings a condition with it.
#include "combat/element_type.h"
#include "foundation/shared/condition_type.h"
#include "talents/shown_talent.h"

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Combat {
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class ElementConditionGlyphComponent : public ShownTalent {
public:
    Combat::ElementType elementType = Combat::ElementType::None;
    Combat::ConditionType conditionType = Combat::ConditionType::Stun;
    float conditionDuration = 0.f;
    float effectCooldown = 0.f;
    const Abilities::ImpactEffectSO* impactEffect = nullptr;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
};

}  // namespace Duskreach::Glyphs::Effects
