#pragma once
// A timed regeneration boost on one of five chosen triggers: a hit dealt or taken, a heal, a mana
// change or an element infusion.
#include "combat/heal_type.h"
#include "engine/core/object.h"
#include "foundation/shared/damage_type.h"
#include "foundation/shared/stats.h"
#include "talents/shown_talent.h"

namespace Duskreach::Glyphs::Effects {

class RegenerationGlyphComponent : public ShownTalent {
public:
    bool onDamageDealtTrigger = false;
    bool onDamageTakenTrigger = false;
    Combat::DamageType damageType = Combat::DamageType::Physical;
    bool onHealTrigger = false;
    Combat::HealType healType = Combat::HealType::None;
    bool onMpChangeTrigger = false;
    bool positiveMpChange = false;
    bool onElementInfuseTrigger = false;
    Engine::ObjectHandle visualEffect;
    Combat::Stats regenStat = Combat::Stats::HP_REGEN;
    float baseRegen = 0.f;
    float percentageRegen = 0.f;
    float regenDuration = 0.f;
    float effectCooldown = 0.f;

    void ApplyTalentEffect(int level) override;
    float currentTimer() const { return cooldownTimer; }

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void Trigger();
};

}  // namespace Duskreach::Glyphs::Effects
