/*
 * Holds the player's progress as plain values for saving and comparing, with no behaviour of its
 * own. The field list at the end decides what the record writer handles.
 */
#pragma once
// The player's part of the run record. The skill-book and passive tables are kept as the JSON
// their owners write, so a continued run carries them through unchanged.
#include "engine/save/json.h"
#include "engine/save/json_record_writer.h"
#include "foundation/shared/skill_action.h"

#include <string>
#include <vector>

namespace Duskreach::Player {

// A fresh record is all zeros, empty tables and unbroken limits.
struct CharacterRunData {
    int characterExp = 0;
    int hp = 0;
    int mp = 0;
    int availableSkillUpgrades = 0;
    Engine::OrderedMap<SkillAction, std::vector<std::string>> skillModifications;
    // Kept as raw JSON, so this record does not depend on the shape the skill book gives its
    // entries.
    Engine::OrderedMap<SkillAction, Engine::Json> skillUpgrades;
    Engine::OrderedMap<SkillAction, Engine::Json> skillModificationPhases;
    Engine::OrderedMap<SkillAction, int> skillUpgradeLevels;
    Engine::OrderedMap<std::string, std::string> passivesAcquired;
    Engine::OrderedMap<std::string, int> passiveGrades;
    Engine::OrderedMap<std::string, std::string> currentExecutablePassives;
    Engine::OrderedMap<std::string, std::string> currentStatBoostPassives;
    Engine::OrderedMap<std::string, Engine::Json> passiveProgress;
    int maxAllowedExecutablePassives = 0;
    int maxAllowedStatBoostPassives = 0;
    bool executablePassiveLimitBroken = false;
    bool statPassiveLimitBroken = false;

    // Compares every field, so a newly added one counts at once without a change here.
    bool operator==(const CharacterRunData&) const = default;
};

// This list is kept by hand: a new field has to be named here too, or it takes part in the
// comparison but not in the written record.
DUSKREACH_WRITTEN_RECORD(CharacterRunData, characterExp, hp, mp, availableSkillUpgrades, skillModifications,
                         skillUpgrades, skillModificationPhases, skillUpgradeLevels, passivesAcquired, passiveGrades,
                         currentExecutablePassives, currentStatBoostPassives, passiveProgress,
                         maxAllowedExecutablePassives, maxAllowedStatBoostPassives, executablePassiveLimitBroken,
                         statPassiveLimitBroken)

}  // namespace Duskreach::Player
