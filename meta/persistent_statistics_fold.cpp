/*
 * Merges the numbers of one ended run into a class record. FoldRun handles the counters and the
 * clear time by hand, then walks four constant lists that pair a record field with a run field,
 * one list for each way of merging. A new statistic that fits one of these ways needs only a pair
 * in the right list. Folding is not repeatable: the same run folded twice leaves the bests as they
 * are but counts twice in the sums.
 */
#include "meta/persistent_statistics_fold.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>
#include <utility>

namespace Duskreach::Meta {

namespace {

// Adds without integer overflow: the sum is formed in long double and clamped to the range of V
// before the cast back. An int total of 2147483000 plus 1000 stays at 2147483647 instead of
// wrapping to a negative count.
template <class V>
V SatAdd(V a, long long b) {
    const long double sum = static_cast<long double>(a) + static_cast<long double>(b);
    return static_cast<V>(std::clamp<long double>(sum, std::numeric_limits<V>::min(), std::numeric_limits<V>::max()));
}

template <class V, class W>
void Max(V& stored, W value) {
    // The run's value is converted to the record's type before the comparison, so the record's
    // field has to be wide enough for it.
    stored = std::max(stored, static_cast<V>(value));
}

// Adds up in long long, so that many int entries do not overflow on the way; callers that store an
// int narrow the result with ToInt.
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
    // Indexing creates a missing key, so a key the run lists with 0 still gets an entry in the
    // record.
    for (const auto& [key, value] : run)
        if (!skipNone || key != "None") Max(stored[key], value);
}

template <class Stored, class Run>
void AddEach(Stored& stored, const Run& run) {
    // Keys found only in the record keep their sums; a key new to the record starts from 0.
    for (const auto& [key, value] : run)
        if (key != "None") stored[key] = SatAdd(stored[key], static_cast<long long>(value));
}

using Record = PersistentCharacterClassStatistics;
using Run = RunStatisticData;

// The run's single numbers of which the record keeps the best: record field, run field.
constexpr auto kBestNumbers = std::tuple{
    std::pair{&Record::athRunScore, &Run::gameScore},
    std::pair{&Record::athRunTotalDamage, &Run::totalDamageDealt},
    std::pair{&Record::athMaxDamageOutput, &Run::maxDamageOutput},
    std::pair{&Record::athTotalDamageTaken, &Run::totalDamageTaken},
    std::pair{&Record::athTotalMpSapped, &Run::totalMpSapped},
    std::pair{&Record::athTotalDamageAbsorbedByShield, &Run::totalDamageAbsorbedByShields},
    std::pair{&Record::athTotalDamageEvaded, &Run::totalDamageEvaded},
    std::pair{&Record::athTotalHeals, &Run::totalHeals},
    std::pair{&Record::athTotalHealsFromPickups, &Run::healsFromPickups},
    std::pair{&Record::athTotalHealsFromLifesteal, &Run::healtsFromLifeSteal},
    std::pair{&Record::athTotalHealsFromAbilities, &Run::healsFromAbilities},
    std::pair{&Record::athTotalHealsFromPotions, &Run::healsFromPotions},
    std::pair{&Record::athTotalShields, &Run::totalShields},
    std::pair{&Record::athLongestActionChainTime, &Run::longestActionChainTime},
    std::pair{&Record::athLongestReactionChainTime, &Run::longestReactionChainTime},
};

// The run's tables of which the record keeps the best of each key, None included.
constexpr auto kBestTables = std::tuple{
    std::pair{&Record::athTotalDamageByType, &Run::totalDamageDealtByType},
    std::pair{&Record::athHighestDamageByType, &Run::highestDamageDealtByType},
    std::pair{&Record::athTotalDamageTakenByType, &Run::totalDamageTakenByType},
    std::pair{&Record::athTotalDamageByAction, &Run::damageDealtByActions},
    std::pair{&Record::athHighestDamageByAction, &Run::highestDamageDealtByActions},
};

// The same with None left out.
constexpr auto kBestTablesButNone = std::tuple{
    std::pair{&Record::athReactionActivations, &Run::reactionsTriggered},
    std::pair{&Record::athHighestDamageByReactions, &Run::highestDamageByReactions},
    std::pair{&Record::athReactionDamageDealt, &Run::damageDealtByReactions},
    std::pair{&Record::passiveHighestDamages, &Run::passiveHighestDamages},
};

// The run's tables the record adds up key by key, None left out.
constexpr auto kSummedTables = std::tuple{
    std::pair{&Record::elementApplications, &Run::elementApplications},
    std::pair{&Record::reactionsTriggered, &Run::reactionsTriggered},
    std::pair{&Record::totalPassivePicks, &Run::passivePicks},
    std::pair{&Record::passiveAthTotalDamages, &Run::passiveTotalDamages},
};

// Calls fold once per pair, in list order. The pairs hold member pointers of different types, so a
// plain loop cannot walk them, and the fold has to be a generic lambda.
template <class Pairs, class Fold>
void ForEach(const Pairs& pairs, Fold fold) {
    std::apply([&](const auto&... pair) { (fold(pair.first, pair.second), ...); }, pairs);
}

// A table's count (None left out) goes onto the record's total and its best run.
template <class Table>
void Count(int& total, int& best, const Table& table) {
    // Narrowed once, so the total and the best run receive the same number.
    const int count = ToInt(Sum(table, true));
    total = SatAdd(total, count);
    Max(best, count);
}

}  // namespace

bool IsSuccessfulRun(const RunStatisticData& run, const RunEndFacts& facts) {
    int cleared = 0;
    // Only floors with a time above 0 count as cleared; an entry with 0 does not.
    for (const auto& [floor, time] : run.floorsClearTime)
        if (time > 0.f) ++cleared;
    // With 10 floors, 9 cleared ones give 9 + 1 >= 10 and the run succeeds, while 8 give 9 and it
    // does not.
    return cleared + 1 >= facts.floorCount;
}

void FoldRun(PersistentCharacterClassStatistics& r, const RunStatisticData& run, const RunEndFacts& facts) {
    r.runAttempts = SatAdd(r.runAttempts, 1);
    const bool success = IsSuccessfulRun(run, facts);
    // Must come before the clear time below, which reads successfulRuns to tell whether the class
    // has a success including this run.
    if (success) r.successfulRuns = SatAdd(r.successfulRuns, 1);
    Max(r.highestFloorReached, facts.currentFloor);
    Max(r.highestCharacterLevel, facts.characterLevel);
    // A class without success holds -1. The first success stores its time, later ones the smaller:
    // from -1, runs of 812 and 900 seconds leave 812, and one of 640 then leaves 640. A failed run
    // after a success changes nothing.
    if (r.successfulRuns < 1) r.fastestClearRun = -1.f;
    else if (success) r.fastestClearRun = r.fastestClearRun <= 0.f ? facts.runTime : std::min(r.fastestClearRun, facts.runTime);

    // Done by hand rather than through Count, because Count leaves the key None out and here it
    // belongs to the sum.
    const int enemies = ToInt(Sum(run.enemiesDefeatedByBiome, false));
    r.totalEnemiesDefeated = SatAdd(r.totalEnemiesDefeated, enemies);
    Max(r.athEnemiesDefeated, enemies);
    r.totalPropsDestroyed = SatAdd(r.totalPropsDestroyed, run.propsDestroyed);
    Max(r.athPropsDestroyed, run.propsDestroyed);
    Count(r.totalElementApplications, r.highestElementApplicationsRun, run.elementApplications);
    // The same run table is read twice more below: once for the best of each reaction, once for
    // the sum of each.
    Count(r.totalReactionActivations, r.highestReactionActivationsRun, run.reactionsTriggered);

    ForEach(kBestNumbers, [&](auto stored, auto value) { Max(r.*stored, run.*value); });
    ForEach(kBestTables, [&](auto stored, auto table) { MaxEach(r.*stored, run.*table, false); });
    // No third argument, so the default of MaxEach skips None; the line above passes false to keep
    // it.
    ForEach(kBestTablesButNone, [&](auto stored, auto table) { MaxEach(r.*stored, run.*table); });
    ForEach(kSummedTables, [&](auto stored, auto table) { AddEach(r.*stored, run.*table); });
}

}  // namespace Duskreach::Meta
