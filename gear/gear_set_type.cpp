/*
 * Converts between a set's number and its enumeration name through one table indexed by that
 * number.
 */
#include "gear/gear_set_type.h"

#include <array>

namespace Duskreach::Gear {

namespace {

// The order must match GearSetType entry for entry. Too many names fail to compile, but too few
// leave empty names at the end, so a new set needs its enumerator, its name and a higher
// kGearSetTypeCount together.
constexpr std::array<std::string_view, kGearSetTypeCount> kNames{
    "None", "CombatExpertise", "GaiaMark", "EvilMark", "DragonOath", "BloodEnd", "MoonVeil", "ThunderRage",
    "InfinityEdge", "FinalJudgement", "HunterInstinct", "GaleMark", "LethalTouch", "ForceOfNature", "FlameBarrage",
    "BloodMark", "AncientKnowledge", "TotalEclipse", "InfernoMark", "UndineMark", "ArcanumCalamity", "SentinelGuard",
    "WarHunter", "MageKnowledge", "BasiliskVeil", "Hemostasis", "VoidWard", "TerraProtection", "VentiProtection",
    "IgnisProtection", "AquaProtection", "DragonAura", "WargodBless", "SilentDeath", "ImperialWisdom", "TetraAegis",
    "Uncorrupted", "BarbarianSet", "TacticianSet", "GuardianSet", "SecretAgentSet", "HarbingerSet", "BlazingSet",
    "TidalSet", "EarthenSet", "TempestSet", "ScarletSet", "AzureSet", "GoldenSet", "VerdantSet", "RadiantSet",
    "ColossalForce", "TitanAura", "Nightfall", "VoidTouch", "UmbralDespair", "QuickStrike", "ChronoStasis",
    "ShadowBastion"};

}  // namespace

std::string_view GearSetTypeName(GearSetType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kGearSetTypeCount ? kNames[static_cast<std::size_t>(i)] : std::string_view{};
}

// The match is exact, including case. "None" is found like the other names and gives
// GearSetType::None, which differs from nullopt for an unknown name.
std::optional<GearSetType> GearSetTypeFromName(std::string_view name) {
    for (int i = 0; i < kGearSetTypeCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<GearSetType>(i);
    return std::nullopt;
}

}  // namespace Duskreach::Gear
