#pragma once
// A node that raises the character for good: stats, cooldown reduction and stamina grow with
// the node level; the heal, mana-recovery and potion boosts do not.
#include "glyphs/effects/glyph_effect_so.h"

namespace Duskreach::Glyphs::Effects {

class GlyphStatIncreaseEffect : public GlyphEffectSO, public IGlyphStat {
public:
    bool hasStatIncrease = true;
    std::vector<Combat::StatBoost> statToBoost;
    bool hasCooldownReduction = false;
    float cooldownReduction = 0.f;
    bool hasStaminaIncrease = false;
    float staminaIncrease = 0.f;
    float staminaRechargeRateIncrease = 0.f;
    bool hasHealIncrease = false;
    float healIncrease = 0.f;
    bool hasMpRecoverIncrease = false;
    float mpRecoverIncrease = 0.f;
    bool potionBrewing = false;
    float potionCdReduction = 0.f;

    void ApplyGlyphEffect(Engine::Object& anchor, int level) const override;
    std::string GetEffectDescription(int level) const override;
    const std::vector<Combat::StatBoost>& GetStatBoosts() const override { return statToBoost; }
};

void from_json(const Engine::Json& json, GlyphStatIncreaseEffect& effect);

}  // namespace Duskreach::Glyphs::Effects
