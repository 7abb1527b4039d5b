#pragma once
// The set a gear piece belongs to, stored as its number; None is no set.
#include <optional>
#include <string_view>

namespace Duskreach::Gear {

enum class GearSetType : int {
    None = 0, CombatExpertise, GaiaMark, EvilMark, DragonOath, BloodEnd, MoonVeil, ThunderRage, InfinityEdge,
    FinalJudgement, HunterInstinct, GaleMark, LethalTouch, ForceOfNature, FlameBarrage, BloodMark, AncientKnowledge,
    TotalEclipse, InfernoMark, UndineMark, ArcanumCalamity, SentinelGuard, WarHunter, MageKnowledge, BasiliskVeil,
    Hemostasis, VoidWard, TerraProtection, VentiProtection, IgnisProtection, AquaProtection, DragonAura, WargodBless,
    SilentDeath, ImperialWisdom, TetraAegis, Uncorrupted, BarbarianSet, TacticianSet, GuardianSet, SecretAgentSet,
    HarbingerSet, BlazingSet, TidalSet, EarthenSet, TempestSet, ScarletSet, AzureSet, GoldenSet, VerdantSet,
    RadiantSet, ColossalForce, TitanAura, Nightfall, VoidTouch, UmbralDespair, QuickStrike, ChronoStasis,
    ShadowBastion,
};

inline constexpr int kGearSetTypeCount = 59;

// The enumeration name ("ArcanumCalamity"); empty for a number outside the range.
std::string_view GearSetTypeName(GearSetType type);
std::optional<GearSetType> GearSetTypeFromName(std::string_view name);

}  // namespace Duskreach::Gear
