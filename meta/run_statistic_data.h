/*
 * Holds the statistics of one run as plain data and lists the fields for the JSON record writer.
 * The struct has no logic of its own: whoever counts the run fills it in. A statistic is named in
 * two places, its declaration and the list after the struct, and both have to be changed together.
 */
#pragma once
// The running statistics of one run, as they travel inside the run record. Floor tables are keyed
// by the floor index, the other tables by the name of their enumeration value ("Physical",
// "NormalAttack", "Castle", ...). A new record has every number 0 and every table empty.
#include "engine/save/json.h"
#include "engine/save/json_record_writer.h"

#include <cstdint>
#include <string>

namespace Duskreach::Meta {

struct RunStatisticData {
    template <class V>
    using ByName = Engine::OrderedMap<std::string, V>;
    template <class V>
    using ByFloor = Engine::OrderedMap<int, V>;

    float gameTime = 0.f;
    std::int64_t gameScore = 0;
    int propsDestroyed = 0;
    int runRozuvovGained = 0;
    ByFloor<float> floorsClearTime;
    ByFloor<int> floorsDamageDealt;
    ByFloor<int> floorsDamageTaken;
    // The sum of dealt damage per type has 64 bits, while the highest value beside it is an int.
    // The same split holds for actions and reactions below, so code that adds up these sums must
    // not go through an int.
    ByName<std::int64_t> totalDamageDealtByType;
    ByName<int> highestDamageDealtByType;
    ByName<std::int64_t> damageDealtByActions;
    ByName<int> highestDamageDealtByActions;
    std::int64_t totalDamageDealt = 0;
    int maxDamageOutput = 0;
    ByName<int> totalDamageTakenByType;
    int totalDamageTaken = 0;
    int totalMpSapped = 0;
    int totalDamageAbsorbedByShields = 0;
    int totalDamageEvaded = 0;
    int totalHeals = 0;
    int healsFromPickups = 0;
    int healtsFromLifeSteal = 0;  // spelled so in the record
    int healsFromAbilities = 0;
    int healsFromPotions = 0;
    int totalShields = 0;
    int maxActionStacks = 0;
    float longestActionChainTime = 0.f;
    int maxReactionStacks = 0;
    float longestReactionChainTime = 0.f;
    ByName<int> elementApplications;
    ByName<int> reactionsTriggered;
    ByName<std::int64_t> damageDealtByReactions;
    ByName<int> highestDamageByReactions;
    ByName<int> enemiesDefeatedByBiome;
    int enemyPoints = 0;
    ByName<int> passivePicks;
    ByName<int> passiveTotalDamages;
    ByName<int> passiveHighestDamages;

    // Compares field by field and takes in new fields by itself. Floats must match exactly, so two
    // records whose gameTime differs in the last bit are unequal.
    bool operator==(const RunStatisticData&) const = default;
};

// The fields are passed by name, in the order of their declaration. Renaming a member changes this
// list too, and with it the name the record uses.
DUSKREACH_WRITTEN_RECORD(RunStatisticData, gameTime, gameScore, propsDestroyed, runRozuvovGained, floorsClearTime,
                         floorsDamageDealt, floorsDamageTaken, totalDamageDealtByType, highestDamageDealtByType,
                         damageDealtByActions, highestDamageDealtByActions, totalDamageDealt, maxDamageOutput,
                         totalDamageTakenByType, totalDamageTaken, totalMpSapped, totalDamageAbsorbedByShields,
                         totalDamageEvaded, totalHeals, healsFromPickups, healtsFromLifeSteal, healsFromAbilities,
                         healsFromPotions, totalShields, maxActionStacks, longestActionChainTime, maxReactionStacks,
                         longestReactionChainTime, elementApplications, reactionsTriggered, damageDealtByReactions,
                         highestDamageByReactions, enemiesDefeatedByBiome, enemyPoints, passivePicks,
                         passiveTotalDamages, passiveHighestDamages)

}  // namespace Duskreach::Meta
