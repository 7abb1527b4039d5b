#include "meta/persistent_statistics_fold.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Duskreach::Meta {

namespace {

template <class V>
V SatAdd(V a, long long b) {
    const long double sum = static_cast<long double>(a) + static_cast<long double>(b);
    return static_cast<V>(std::clamp<long double>(sum, std::numeric_limits<V>::min(), std::numeric_limits<V>::max()));
}

template <class V, class W>
void Max(V& stored, W value) {
    stored = std::max(stored, static_cast<V>(value));
}

template <class Table>
long long Sum(const Table& table, bool skipNone) {
    long long sum = 0;
    for (const auto& [key, value] : table)
        if (!skipNone || key != "None") sum += value;
    return sum;
}

int ToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Every key of the run's table but None: stored = max(stored or 0, run value).
template <class Stored, class Run>
void MaxEach(Stored& stored, const Run& run, bool skipNone = true) {
    for (const auto& [key, value] : run)
        if (!skipNone || key != "None") Max(stored[key], value);
}

template <class Stored, class Run>
void AddEach(Stored& stored, const Run& run) {
    for (const auto& [key, value] : run)
        if (key != "None") stored[key] = SatAdd(stored[key], static_cast<long long>(value));
}

}  // namespace

bool IsSuccessfulRun(const RunStatisticData& run, const RunEndFacts& facts) {
    int cleared = 0;
    for (const auto& [floor, time] : run.floorsClearTime)
        if (time > 0.f) ++cleared;
    return cleared + 1 >= facts.floorCount;
}

void FoldRun(PersistentCharacterClassStatistics& r, const RunStatisticData& run, const RunEndFacts& facts) {
    r.runAttempts = SatAdd(r.runAttempts, 1);
    const bool success = IsSuccessfulRun(run, facts);
    if (success) r.successfulRuns = SatAdd(r.successfulRuns, 1);
    Max(r.highestFloorReached, facts.currentFloor);
    Max(r.highestCharacterLevel, facts.characterLevel);
    if (r.successfulRuns < 1) r.fastestClearRun = -1.f;
    else if (success) r.fastestClearRun = r.fastestClearRun <= 0.f ? facts.runTime : std::min(r.fastestClearRun, facts.runTime);

    const int enemies = ToInt(Sum(run.enemiesDefeatedByBiome, false));
    r.totalEnemiesDefeated = SatAdd(r.totalEnemiesDefeated, enemies);
    Max(r.athEnemiesDefeated, enemies);
    r.totalPropsDestroyed = SatAdd(r.totalPropsDestroyed, run.propsDestroyed);
    Max(r.athPropsDestroyed, run.propsDestroyed);

    Max(r.athRunScore, run.gameScore);
    Max(r.athRunTotalDamage, run.totalDamageDealt);
    Max(r.athMaxDamageOutput, run.maxDamageOutput);
    Max(r.athTotalDamageTaken, run.totalDamageTaken);

    MaxEach(r.athTotalDamageByType, run.totalDamageDealtByType, false);
    MaxEach(r.athHighestDamageByType, run.highestDamageDealtByType, false);
    MaxEach(r.athTotalDamageTakenByType, run.totalDamageTakenByType, false);
    MaxEach(r.athTotalDamageByAction, run.damageDealtByActions, false);
    MaxEach(r.athHighestDamageByAction, run.highestDamageDealtByActions, false);

    Max(r.athTotalMpSapped, run.totalMpSapped);
    Max(r.athTotalDamageAbsorbedByShield, run.totalDamageAbsorbedByShields);
    Max(r.athTotalDamageEvaded, run.totalDamageEvaded);
    Max(r.athTotalHeals, run.totalHeals);
    Max(r.athTotalHealsFromPickups, run.healsFromPickups);
    Max(r.athTotalHealsFromLifesteal, run.healtsFromLifeSteal);
    Max(r.athTotalHealsFromAbilities, run.healsFromAbilities);
    Max(r.athTotalHealsFromPotions, run.healsFromPotions);
    Max(r.athTotalShields, run.totalShields);
    Max(r.athLongestActionChainTime, run.longestActionChainTime);
    Max(r.athLongestReactionChainTime, run.longestReactionChainTime);

    const int elements = ToInt(Sum(run.elementApplications, true));
    r.totalElementApplications = SatAdd(r.totalElementApplications, elements);
    Max(r.highestElementApplicationsRun, elements);
    AddEach(r.elementApplications, run.elementApplications);

    const int reactions = ToInt(Sum(run.reactionsTriggered, true));
    r.totalReactionActivations = SatAdd(r.totalReactionActivations, reactions);
    Max(r.highestReactionActivationsRun, reactions);
    AddEach(r.reactionsTriggered, run.reactionsTriggered);
    MaxEach(r.athReactionActivations, run.reactionsTriggered);
    MaxEach(r.athHighestDamageByReactions, run.highestDamageByReactions);
    MaxEach(r.athReactionDamageDealt, run.damageDealtByReactions);

    AddEach(r.totalPassivePicks, run.passivePicks);
    AddEach(r.passiveAthTotalDamages, run.passiveTotalDamages);
    MaxEach(r.passiveHighestDamages, run.passiveHighestDamages);
}

}  // namespace Duskreach::Meta
