#pragma once
// A shield for a while after a hit dealt or taken: a flat part plus a share of the hit.
#include "foundation/shared/damage_result.h"
#include "talents/shown_talent.h"

#include <vector>

namespace Duskreach::Glyphs::Effects {

class RaiseShieldGlyphComponent : public ShownTalent {
public:
    bool onDamageDealt = false;
    float percentOfDamageDealt = 0.f;
    bool onDamageTaken = false;
    float percentOfDamageTaken = 0.f;
    float flatShield = 0.f;
    std::vector<Combat::DamageType> damageTypes;
    float shieldDuration = 0.f;
    float effectCooldown = 0.f;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void Trigger(const Combat::DamageResult& hit);
};

}  // namespace Duskreach::Glyphs::Effects
