/*
 * Declares a talent that listens for applied elements and answers with a stamina refill, a visual
 * and a cooldown.
 */
#pragma once
// On a chance, the player's element refills 100 stamina points.
#include "combat/element_type.h"
#include "engine/core/object.h"
#include "talents/shown_talent.h"

namespace Duskreach::Combat {
// Forward declarations are enough here, since the handler takes these types by pointer.
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class AerialAcrobatComponent : public ShownTalent {
public:
    static constexpr float kStaminaRefill = 100.f;

    Combat::ElementType elementType = Combat::ElementType::None;
    float chanceToTrigger = 0.f;
    float effectCooldown = 0.f;
    // Hidden when the talent is applied and shown when a refill triggers.
    Engine::ObjectHandle effectPrefab;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
};

}  // namespace Duskreach::Glyphs::Effects
