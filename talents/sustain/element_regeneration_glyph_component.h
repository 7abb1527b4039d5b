#pragma once
// A timed regeneration of health, mana or both when the player applies its element.
#include "combat/element_type.h"
#include "engine/core/object.h"
#include "talents/shown_talent.h"

namespace Duskreach::Combat {
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class ElementRegenerationGlyphComponent : public ShownTalent {
public:
    Combat::ElementType elementType = Combat::ElementType::None;
    bool hpRegen = false;
    bool mpRegen = false;
    float regenPercentage = 0.f;
    float regenDuration = 0.f;
    float effectCooldown = 0.f;
    Engine::ObjectHandle visualEffect;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
};

}  // namespace Duskreach::Glyphs::Effects
