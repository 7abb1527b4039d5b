#pragma once
// Stat boosts driven by the character's mana fraction: every mana change moves the switch, only
// gains and spending move the steps (not regeneration ticks, drains or direct sets).
#include "talents/stats/threshold_boost.h"
#include "talents/talent_component.h"

namespace Duskreach::Glyphs::Effects {

class MpThresholdStatBoostGlyphComponent : public TalentComponent {
public:
    std::vector<Combat::StatBoost> statsToBoost;
    bool onMpDecrease = false;
    bool switchIncrease = false;
    bool stackIncrease = false;
    float mpThresholdPercentage = 0.f;
    float mpStackMultiple = 0.f;
    Engine::ObjectHandle visualEffect;
    ThresholdBoost boost;

    int currentStacks() const { return boost.currentStacks; }
    bool isBuffApplied() const { return boost.isBuffApplied; }

    MpThresholdStatBoostGlyphComponent() : TalentComponent(true) {}
    void ApplyTalentEffect(int level) override;

private:
    ThresholdRule Rule() const { return {statsToBoost, onMpDecrease, mpThresholdPercentage, mpStackMultiple, visualEffect}; }
    void HandleManaChanged(int currentMp, int mpChange, float mpFraction, bool displayFeedback);
};

}  // namespace Duskreach::Glyphs::Effects
