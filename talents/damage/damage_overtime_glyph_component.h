#pragma once
// A hit of its type on a living enemy is followed by ticks of a share of that hit, until the
// time is over or the enemy dies.
#include "foundation/shared/damage_result.h"
#include "talents/shown_talent.h"

namespace Duskreach::Glyphs::Effects {

class DamageOvertimeGlyphComponent : public ShownTalent {
public:
    Combat::DamageType damageType = Combat::DamageType::Physical;
    float percentageOfDamage = 0.f;
    float effectDuration = 0.f;
    float tickInterval = 0.f;
    float effectCooldown = 0.f;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleEnemyDamaged(const Combat::DamageResult& hit);
};

}  // namespace Duskreach::Glyphs::Effects
