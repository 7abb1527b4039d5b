/*
 * Turns a fraction into stat changes around a percentage threshold, either as one on/off boost
 * (Switch) or as a boost that grows in steps (Steps). Both compare the fraction times 100 with the
 * threshold, and remember what they added so that exactly that can be deducted later. The two keep
 * separate records but share the applying flag, so a nested call to either one returns at once.
 */
#include "talents/stats/threshold_boost.h"

#include "combat/entity_stats.h"
#include "talents/talent_component.h"

#include <cmath>

namespace Duskreach::Glyphs::Effects {

namespace {
// Clears the flag on every way out of the scope, including the early return in Steps.
struct Applying {
    bool& flag;
    explicit Applying(bool& f) : flag(f) { flag = true; }
    ~Applying() { flag = false; }
};
}  // namespace

void ThresholdBoost::Switch(const ThresholdRule& rule, float fraction, Combat::EntityStats& stats) {
    if (applying) return;
    Applying guard(applying);
    // The names bind by position, so they must follow the field order of ThresholdRule; swapping
    // its two floats would still compile.
    const auto& [statsToBoost, onDecrease, thresholdPercentage, stackMultiple, visualEffect] = rule;
    const float p = fraction * 100.f;
    const bool near = onDecrease ? p <= thresholdPercentage : p >= thresholdPercentage;
    if (near && !isBuffApplied) {
        for (const Combat::StatBoost& boost : statsToBoost) {
            const Combat::StatChange change(boost.stat, boost.boostValue, 0.f);
            switchStatChanges.insert_or_assign(boost.stat, change);
            stats.AddStackableStatChange(change);
        }
        ShowVisual(visualEffect, true);
        isBuffApplied = true;
    } else if (!near && isBuffApplied) {
        for (const Combat::StatBoost& boost : statsToBoost)
            if (auto it = switchStatChanges.find(boost.stat); it != switchStatChanges.end()) {
                // Deducts the recorded change, not one rebuilt from the rule, so the removal
                // matches what was added.
                stats.DeductStackableStatChange(it->second);
                switchStatChanges.erase(it);
            }
        ShowVisual(visualEffect, false);
        isBuffApplied = false;
    }
}

void ThresholdBoost::Steps(const ThresholdRule& rule, float fraction, Combat::EntityStats& stats) {
    if (applying) return;
    Applying guard(applying);
    const auto& [statsToBoost, onDecrease, thresholdPercentage, stackMultiple, visualEffect] = rule;
    // Written as a negation so that NaN is turned away along with zero and negative multiples,
    // before the division below.
    if (!(stackMultiple > 0.f)) return;
    const float p = fraction * 100.f;
    int n = currentStacks;
    // With a threshold of 50 and a multiple of 10, a fraction of 0.25 gives (50 - 25) / 10 = 2.5,
    // so two steps. Exactly at the threshold the count is 0.
    if (onDecrease && p <= thresholdPercentage)
        n = static_cast<int>(std::floor((thresholdPercentage - p) / stackMultiple));
    else if (!onDecrease && p >= thresholdPercentage)
        n = static_cast<int>(std::floor((p - thresholdPercentage) / stackMultiple));
    if (n != currentStacks) {
        for (const Combat::StatBoost& boost : statsToBoost) {
            const Combat::StatChange change(boost.stat, static_cast<float>(n) * boost.boostValue, 0.f);
            if (auto it = stackStatChanges.find(boost.stat); it != stackStatChanges.end()) {
                // The old total must come out first, because the new change holds the whole of n
                // steps and not the difference.
                stats.DeductStackableStatChange(it->second);
                stackStatChanges.erase(it);
            }
            stackStatChanges.insert_or_assign(boost.stat, change);
            stats.AddStackableStatChange(change);
        }
        ShowVisual(visualEffect, true);
    }
    currentStacks = n;
    if (n == 0) ShowVisual(visualEffect, false);
}

}  // namespace Duskreach::Glyphs::Effects
