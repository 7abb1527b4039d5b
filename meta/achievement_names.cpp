/*
 * Translates between achievement values and their text spelling through one constant table, whose
 * index is the numeric value of the enumerator. One direction is a bounds-checked lookup, the
 * other a search that turns the matching index back into a value, so both stay in step as long as
 * the table does.
 */
#include "meta/achievement_names.h"

#include <iterator>

namespace Duskreach::Meta {

namespace {
// Order matters: entry i must spell the enumerator whose value is i, so "TowerLegend" at index 2
// belongs to value 2. An entry inserted or moved here without the same change in the enumeration
// shifts the names of those after it.
constexpr std::string_view kNames[] = {
    "None", "TowerChallenger", "TowerLegend", "FastForward", "ShortCut", "TowerVeteran", "LikeAPhoenix",
    "SeeYouAgain", "FirstSteps", "IsThatAllYouGot", "MonsterHunter", "MythSlayer", "TitanKiller", "MOAD",
    "Elementalist", "ReactionOverdrive", "Overheal", "FullMetalTurtling", "WalkingFirstAid", "ShieldHoarder",
    "DodgeMaster", "Untouchable", "MasterOfVenom", "FeelingSick", "SharpSolutions", "TheRedReaper",
    "EntropySpecialist", "CorruptionConductor", "HotStuff", "YoureToast", "TreasureHunter", "WreckItAll",
    "DemolitionArtist", "MasterSynergist", "RewardAddiction", "GreedyExplorer", "MaterialHoarder",
    "WalkingWarehouse", "AvidClimber", "HarvestKing", "ForgeMaster", "FinalForm", "InfinitePotentials",
    "TheBreakthrough", "MasterSmith", "SerialCrafter", "LuxuryCollector", "TradingTycoon", "DeepPocket",
    "Payday", "FabledFortune", "GoldenEye", "TheShark", "TowerDevotee", "KingOfTheTower", "NotAScratch",
    "ColossiBane", "AfkVictory", "ElementalWarlord", "TheCreator", "GodAmongstHumans", "StairwayToHeaven",
    "Unstoppable", "CatalystOfPower", "AirborneArsonist", "FanningTheFlames", "ScorchedSkies", "ErosionExpert",
    "BreakItDown", "DevouringBreeze", "PyroclasticFury", "BlastFromBelow", "SeismicScorcher", "FrozenOverlord",
    "FrostbiteFury", "ColdfrontCommander", "CycloneArtisan", "TempestTamer", "TheRagingSquall",
    "SparkSpecialist", "IgnitionOverdrive", "PyroTechnician", "RumblingRapids", "Avalanche", "QuakingFlood",
    "MoltenMastery", "CoreFusion", "MagmaWalker", "FireExtinguisher", "ScaldingSurge", "TurnDownTheHeat",
    "SinkingAbyss", "BuriedAlive", "PitOfDespair", "ShiftingSands", "TheDustbringer", "DesertFury",
    "TheVaporizer", "TheSteamRoller", "ScorchingMist", "TheSwordWithoutName",
};
}  // namespace

std::string_view AchievementName(AchievementType type) {
    // Widened to a signed type so that a negative value fails the range check instead of wrapping
    // to a huge index.
    const auto index = static_cast<long long>(type);
    return index >= 0 && index < std::ssize(kNames) ? kNames[index] : std::string_view();
}

std::optional<AchievementType> ParseAchievementName(std::string_view name) {
    // The match is exact and case-sensitive. "None" is an ordinary entry and yields value 0, not
    // nullopt.
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (!name.empty() && kNames[i] == name) return static_cast<AchievementType>(i);
    return std::nullopt;
}

}  // namespace Duskreach::Meta
