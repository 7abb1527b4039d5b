/*
 * Gathers what one character class has achieved into a plain record, and maps class names to such
 * records. FoldRun changes a record in two ways: some fields are added up run after run, others
 * keep the best value of a single run. The bests are kept field by field, so two of them may come
 * from different runs. Beyond comparison the record has no logic of its own.
 */
#pragma once
// The lifetime statistics of one character class: totals over every folded run and the best
// value any single run reached. Tables are keyed by the enumeration names, like the run's.
#include "engine/save/json.h"
#include "engine/save/json_record_writer.h"

#include <cstdint>
#include <string>

namespace Duskreach::Meta {

struct PersistentCharacterClassStatistics {
    template <class V>
    using ByName = Engine::OrderedMap<std::string, V>;

    int runAttempts = 0;
    int successfulRuns = 0;
    int highestFloorReached = 0;
    int highestCharacterLevel = 0;
    // A new record starts at 0; the -1 is written by FoldRun. FoldRun takes 0 or less as no time
    // yet, so the first successful run replaces either value.
    float fastestClearRun = 0.f;  // -1 while the class has no successful run
    std::int64_t athRunScore = 0;
    std::int64_t athRunTotalDamage = 0;
    ByName<std::int64_t> athTotalDamageByType;
    ByName<std::int64_t> athTotalDamageByAction;
    int athMaxDamageOutput = 0;
    ByName<int> athHighestDamageByType;
    ByName<int> athHighestDamageByAction;
    int totalEnemiesDefeated = 0;
    int athEnemiesDefeated = 0;
    int totalPropsDestroyed = 0;
    int athPropsDestroyed = 0;
    int athTotalDamageTaken = 0;
    ByName<int> athTotalDamageTakenByType;
    int athTotalMpSapped = 0;
    int athTotalDamageAbsorbedByShield = 0;
    int athTotalDamageEvaded = 0;
    // The sources below keep their own bests and need not add up to this one: a run healing 50
    // from pickups alone and another healing 60 from lifesteal alone leave 50 and 60 below, but 60
    // here.
    int athTotalHeals = 0;
    int athTotalHealsFromPickups = 0;
    int athTotalHealsFromLifesteal = 0;
    int athTotalHealsFromAbilities = 0;
    int athTotalHealsFromPotions = 0;
    int athTotalShields = 0;
    float athLongestActionChainTime = 0.f;
    float athLongestReactionChainTime = 0.f;
    ByName<int> totalPassivePicks;
    // Added up over the runs despite the Ath in its name; passiveHighestDamages is the one that
    // keeps the best per key.
    ByName<int> passiveAthTotalDamages;
    ByName<int> passiveHighestDamages;
    int totalElementApplications = 0;
    int highestElementApplicationsRun = 0;
    ByName<int> elementApplications;
    int totalReactionActivations = 0;
    int highestReactionActivationsRun = 0;
    // Fed by the same run table as athReactionActivations: this one sums each key, the other keeps
    // the best run's count.
    ByName<int> reactionsTriggered;
    ByName<int> athReactionActivations;
    ByName<int> athHighestDamageByReactions;
    ByName<std::int64_t> athReactionDamageDealt;

    bool operator==(const PersistentCharacterClassStatistics&) const = default;
};

// Repeats the struct's fields in their order; a field added above has to be named here too, or the
// macro knows nothing of it.
DUSKREACH_WRITTEN_RECORD(PersistentCharacterClassStatistics, runAttempts, successfulRuns, highestFloorReached,
                         highestCharacterLevel, fastestClearRun, athRunScore, athRunTotalDamage, athTotalDamageByType,
                         athTotalDamageByAction, athMaxDamageOutput, athHighestDamageByType, athHighestDamageByAction,
                         totalEnemiesDefeated, athEnemiesDefeated, totalPropsDestroyed, athPropsDestroyed,
                         athTotalDamageTaken, athTotalDamageTakenByType, athTotalMpSapped, athTotalDamageAbsorbedByShield,
                         athTotalDamageEvaded, athTotalHeals, athTotalHealsFromPickups, athTotalHealsFromLifesteal,
                         athTotalHealsFromAbilities, athTotalHealsFromPotions, athTotalShields, athLongestActionChainTime,
                         athLongestReactionChainTime, totalPassivePicks, passiveAthTotalDamages, passiveHighestDamages,
                         totalElementApplications, highestElementApplicationsRun, elementApplications,
                         totalReactionActivations, highestReactionActivationsRun, reactionsTriggered,
                         athReactionActivations, athHighestDamageByReactions, athReactionDamageDealt)

// The whole persistent table: class name ("Warrior", ...) -> its record.
using PersistentStatisticsTable = Engine::OrderedMap<std::string, PersistentCharacterClassStatistics>;

}  // namespace Duskreach::Meta
