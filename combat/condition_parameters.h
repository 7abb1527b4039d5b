#pragma once
// A designer bundle of the conditions a hit may leave on what it strikes, each switched on by a
// flag and gated by a chance in percent. Bundles never change once made: Merge makes a new one.
#include "combat/stat_change.h"
#include "engine/save/json.h"

#include <string>
#include <vector>

namespace Duskreach::Combat {

class CombatEvents;
class EntityStats;

class ConditionParameters {
public:
    bool canStun = false;
    float stunDuration = 0.f;
    float stunChance = 0.f;
    bool canKnockback = false;
    float knockbackDuration = 0.f;
    float knockbackForce = 0.f;
    float knockbackChance = 0.f;
    bool canRoot = false;
    float rootDuration = 0.f;
    float rootChance = 0.f;
    bool canSlow = false;
    float slowDuration = 0.f;
    float slowFactor = 0.f;  // percent; the sign is the designer's
    float slowChance = 0.f;
    bool canSap = false;
    float sapChance = 0.f;
    bool canPoison = false;
    float poisonChance = 0.f;
    int poisonStacks = 1;
    bool canBleed = false;
    float bleedChance = 0.f;
    int bleedStacks = 1;
    bool canDecay = false;
    float decayChance = 0.f;
    int decayStacks = 1;
    bool canDebuff = false;
    std::vector<StatBoost> debuffStats{};  // each a stat and its timed change
    float debuffDuration = 0.f;
    float debuffChance = 0.f;  // one chance for the whole list

    // Rolls every enabled condition in the order stun, knock-back, root, slow, sap, poison,
    // bleed, decay, debuff, one draw each, and raises each success on the receiver's hub.
    // A knock-back pushes from the applier, so without an applier it is skipped.
    void ApplyStateConditionEffect(CombatEvents* receiverCombatEvents, EntityStats* applierStats) const;
    // chance ≥ a uniform draw in [0, 100], both ends included.
    static bool CanApplyCondition(float chance);
    // A new bundle: flags of either, the larger durations, force and slow factor, summed chances
    // and stacks, and one debuff entry per stat with the values summed. With none, a copy of this.
    ConditionParameters Merge(const ConditionParameters* conditions) const;
    // The tooltip: a line per enabled condition (sap is not described), the chance shown only
    // below 100 %, then the debuffs.
    std::string GetDescription() const;
};

// Designer data lists the fields by name; missing ones keep their defaults.
DUSKREACH_RECORD(ConditionParameters, canStun, stunDuration, stunChance, canKnockback, knockbackDuration, knockbackForce,
                 knockbackChance, canRoot, rootDuration, rootChance, canSlow, slowDuration, slowFactor, slowChance, canSap,
                 sapChance, canPoison, poisonChance, poisonStacks, canBleed, bleedChance, bleedStacks, canDecay, decayChance,
                 decayStacks, canDebuff, debuffStats, debuffDuration, debuffChance)

}  // namespace Duskreach::Combat
