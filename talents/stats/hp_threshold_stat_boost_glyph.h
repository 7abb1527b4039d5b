#pragma once
// Stat boosts driven by the character's health fraction: hits, heals, life stolen and every
// change of hit points move them.
#include "talents/stats/threshold_boost.h"
#include "talents/talent_component.h"

namespace Duskreach::Glyphs::Effects {

class HpThresholdStatBoostGlyph : public TalentComponent {
public:
    std::vector<Combat::StatBoost> statsToBoost;
    bool onHpDecrease = false;
    bool switchIncrease = false;
    bool stackIncrease = false;
    float hpThresholdPercentage = 0.f;
    float hpStackMultiple = 0.f;
    Engine::ObjectHandle visualEffect;
    ThresholdBoost boost;

    int currentStacks() const { return boost.currentStacks; }
    bool isBuffApplied() const { return boost.isBuffApplied; }

    HpThresholdStatBoostGlyph() : TalentComponent(true) {}
    void ApplyTalentEffect(int level) override;

private:
    ThresholdRule Rule() const { return {statsToBoost, onHpDecrease, hpThresholdPercentage, hpStackMultiple, visualEffect}; }
    void Follow(float healthFraction);
};

}  // namespace Duskreach::Glyphs::Effects
