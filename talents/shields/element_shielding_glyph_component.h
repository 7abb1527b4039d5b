/*
 * Declares a talent that turns element applications into shields and shows its cooldown in the
 * passive slot.
 */
#pragma once
// A lasting shield whenever the player applies its element.
#include "combat/element_type.h"
#include "talents/shown_talent.h"

namespace Duskreach::Combat {
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class ElementShieldingGlyphComponent : public ShownTalent {
public:
    Combat::ElementType elementType = Combat::ElementType::None;
    float baseShieldAmount = 0.f;
    float shieldPercentageOfMaxHealth = 0.f;
    float effectCooldown = 0.f;

    void ApplyTalentEffect(int level) override;

protected:
    // Must match the time given to StartEffectCooldown, as the slot's fill is 1 minus
    // cooldownTimer over this: 3 seconds left of 12 show 0.75.
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
};

}  // namespace Duskreach::Glyphs::Effects
