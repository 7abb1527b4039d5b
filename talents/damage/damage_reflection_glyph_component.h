#pragma once
// A hit that got past the shield is partly sent back to its caster, straight to its Health.
#include "foundation/shared/damage_result.h"
#include "talents/shown_talent.h"

namespace Duskreach::Glyphs::Effects {

class DamageReflectionGlyphComponent : public ShownTalent {
public:
    Combat::DamageType damageType = Combat::DamageType::Physical;
    float reflectionPercentage = 0.f;
    bool distanceCheck = false;
    float distance = 0.f;
    float effectCooldown = 0.f;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleCharacterDamaged(const Combat::DamageResult& hit, float healthPercent, bool isShieldActive);
};

}  // namespace Duskreach::Glyphs::Effects
