#pragma once
// Mana from a hit on an enemy that carries the element.
#include "combat/element_type.h"
#include "talents/shown_talent.h"

namespace Duskreach::Combat {
struct DamageResult;
}

namespace Duskreach::Glyphs::Effects {

class AeroSyphonComponent : public ShownTalent {
public:
    Combat::ElementType elementType = Combat::ElementType::None;
    float damageConversion = 0.f;
    float effectCooldown = 0.f;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleEnemyDamaged(const Combat::DamageResult& hit);
};

}  // namespace Duskreach::Glyphs::Effects
