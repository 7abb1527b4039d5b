// The statistics manager's reader of run statistics, for the screens and the achievements.
#include "combat/entity_stats.h"
#include "dungeon/biome_manager.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/run_controller.h"
#include "meta/statistic_keys.h"
#include "meta/statistics_manager.h"
#include "player/character.h"

#include <algorithm>
#include <limits>

namespace Duskreach::Meta {

namespace {
// Adds in long long and cuts once at the end. Entries of 2000000000 and 500000000 give 2147483647,
// where an int sum would overflow.
int SumOf(const IntTable& table) {
    long long sum = 0;
    for (const auto& [key, value] : table) sum += value;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// Answers from three sources: the running record, the live run controller or character, and tables
// rebuilt or summed on demand. The alternative held by the result follows the type of the field
// returned, so a caller has to ask the variant for that same type.
StatisticValue StatisticsManager::GetStatistic(StatisticType type) const {
    const RunStatisticData& r = running_;
    const Foundation::RunController* run = Foundation::RunController::Current();
    using S = StatisticType;
    switch (type) {
        case S::GameScore: return r.gameScore;
        // The floor comes from the run controller and not from the record, so it is 0 when no run
        // is on.
        case S::PeakFloor: return run ? run->GetCurrentFloor() : 0;
        case S::FloorClearingTimes: return &r.floorsClearTime;
        case S::CharacterLevel: {
            const Player::Character* c = Foundation::FindCurrentCharacter().character;
            // Both the character and its stats may be absent; the level is then 0.
            return c && c->entityStats ? c->entityStats->GetLevel() : 0;
        }
        // The fallback is a float zero, so the result holds the same alternative with or without a
        // run.
        case S::GameTime: return run ? run->GetGameTime() : 0.f;
        case S::BiomeTimes:
            // The biome manager's times are copied under text keys into a member table, because
            // the result is a pointer and needs a table that outlives this call. Clearing first
            // drops entries of an earlier read. Each read of this type rewrites the table,
            // including for holders of an earlier pointer. Without a biome manager the table is
            // empty but the pointer is still valid.
            biomeTimes_.clear();
            if (const Dungeon::BiomeManager* biomes = Dungeon::BiomeManager::Instance())
                for (const auto& [biome, seconds] : biomes->biomeTimes) biomeTimes_[KeyName(biome)] = seconds;
            return &biomeTimes_;
        case S::TotalDamageDealt: return r.totalDamageDealt;
        case S::TotalDamageDealtByType: return &r.totalDamageDealtByType;
        case S::MaxDamageOutput: return r.maxDamageOutput;
        case S::MaxDamageOutputByType: return &r.highestDamageDealtByType;
        case S::TotalDamageTaken: return r.totalDamageTaken;
        case S::TotalDamageTakenByType: return &r.totalDamageTakenByType;
        case S::TotalMpSapped: return r.totalMpSapped;
        case S::TotalShields: return r.totalShields;
        case S::TotalDamageAbsorbedByShield: return r.totalDamageAbsorbedByShields;
        case S::TotalDamageEvaded: return r.totalDamageEvaded;
        case S::TotalHeals: return r.totalHeals;
        case S::TotalHealsFromPickups: return r.healsFromPickups;
        case S::TotalHealsFromLifesteal: return r.healtsFromLifeSteal;
        case S::TotalHealsFromAbilities: return r.healsFromAbilities;
        case S::MaxActionStacks: return r.maxActionStacks;
        case S::LongestActionChainTime: return r.longestActionChainTime;
        case S::MaxReactionStacks: return r.maxReactionStacks;
        case S::LongestReactionChainTime: return r.longestReactionChainTime;
        // Totals of this kind are summed from their tables at each read and have no counter of
        // their own.
        case S::TotalElementApplications: return SumOf(r.elementApplications);
        case S::ElementApplications: return &r.elementApplications;
        case S::TotalReactionActivations: return SumOf(r.reactionsTriggered);
        case S::ReactionActivations: return &r.reactionsTriggered;
        case S::ReactionDamageDealt: return &r.damageDealtByReactions;
        case S::HighestReactionDamageDealt: return &r.highestDamageByReactions;
        case S::EnemiesDefeated: return SumOf(r.enemiesDefeatedByBiome);
        case S::EnemiesDefeatedByBiome: return &r.enemiesDefeatedByBiome;
        case S::PropsDestroyed: return r.propsDestroyed;
        case S::PassivePick: return &r.passivePicks;
        case S::PassiveTotalDamage: return &r.passiveTotalDamages;
        case S::PassiveMaxDamage: return &r.passiveHighestDamages;
        case S::TotalHealsFromPotions: return r.healsFromPotions;
        case S::TotalDamageDealtByAction: return &r.damageDealtByActions;
        case S::MaxDamageOutputByAction: return &r.highestDamageDealtByActions;
    }
    // Reached by a value outside the enumerators. The literal makes the result an int, not the
    // empty alternative that GetPersistentStatistic gives.
    return 0;
}

}  // namespace Duskreach::Meta
