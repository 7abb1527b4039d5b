#pragma once
// The reward side's way to the run's passives: what can be offered now, and granting a grade by
// its id. Grants go through the run's passive list on the current player, so they are graded,
// saved and restored like every other passive.
#include "passives/passive_ability.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Passives {

class PlayerPassivesManager;

class BlessingGrants {
public:
    // The current run's passive list, none outside a run.
    static PlayerPassivesManager* RunPassives();
    // Adds the grade to the run; false, logged, without a run, for an unknown id, or for a grade
    // the run cannot take (taken already, not the next grade, or no slot left).
    static bool GrantBlessing(const std::string& passiveID);
    // The grades that could be offered now, in data order: an unheld passive at grade 1 while a
    // slot is free, a held one at its next grade, none past the top grade. statBoost picks the
    // stat-boost passives instead of the blessings.
    static std::vector<std::shared_ptr<const PassiveAbility>> Offerable(bool statBoost = false);
    // Whether the run can take this grade now (the rule above).
    static bool CanOffer(const PassiveAbility& passive);
};

}  // namespace Duskreach::Passives
