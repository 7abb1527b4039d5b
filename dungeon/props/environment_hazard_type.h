#pragma once
// The kinds of room hazard and how one acts: a hazard and its designer asset match by kind; the
// trigger, reach and timing of its effects are the asset's.
#include "engine/core/enum_names.h"

namespace Duskreach::Dungeon {

enum class EnvironmentHazardType : int {
    None = 0,
    HealVase = 1,
    HealingElixir = 2,
    SpikePit = 3,
    AquaBarrel = 4,
    ExplosiveKeg = 5,
    FlamePit = 6,
    PoisonCloudTrap = 7,
    ManaCrystal01 = 8,
    ManaCrystal02 = 9,
    ManaCrystal03 = 10,
    ManaCrystal04 = 11,
    IgnisCrystal01 = 12,
    IgnisCrystal02 = 13,
    IgnisCrystal03 = 14,
    IgnisCrystal04 = 15,
    AquaCrystal01 = 16,
    AquaCrystal02 = 17,
    AquaCrystal03 = 18,
    AquaCrystal04 = 19,
    TerraCrystal01 = 20,
    TerraCrystal02 = 21,
    TerraCrystal03 = 22,
    TerraCrystal04 = 23,
    VentiCrystal01 = 24,
    VentiCrystal02 = 25,
    VentiCrystal03 = 26,
    VentiCrystal04 = 27,
};

enum class EffectTriggeringType : int { None = 0, OnContact = 1, OnContactDelay = 2 };
// One target, everything in a radius, or a lasting contact zone.
enum class HazardEffectType : int { SingleEffect = 0, AreaEffect = 1, ContactEffect = 2 };
enum class HazardEffectInstanceType : int { Instant = 0, Overtime = 1 };

}  // namespace Duskreach::Dungeon

namespace Duskreach::Engine {
template <>
struct EnumNames<Dungeon::EnvironmentHazardType> {
    static constexpr std::string_view names[] = {
        "None",           "HealVase",       "HealingElixir",  "SpikePit",       "AquaBarrel",     "ExplosiveKeg",
        "FlamePit",       "PoisonCloudTrap", "ManaCrystal01", "ManaCrystal02",  "ManaCrystal03",  "ManaCrystal04",
        "IgnisCrystal01", "IgnisCrystal02", "IgnisCrystal03", "IgnisCrystal04", "AquaCrystal01",  "AquaCrystal02",
        "AquaCrystal03",  "AquaCrystal04",  "TerraCrystal01", "TerraCrystal02", "TerraCrystal03", "TerraCrystal04",
        "VentiCrystal01", "VentiCrystal02", "VentiCrystal03", "VentiCrystal04"};
};
template <>
struct EnumNames<Dungeon::EffectTriggeringType> {
    static constexpr std::string_view names[] = {"None", "OnContact", "OnContactDelay"};
};
template <>
struct EnumNames<Dungeon::HazardEffectType> {
    static constexpr std::string_view names[] = {"SingleEffect", "AreaEffect", "ContactEffect"};
};
template <>
struct EnumNames<Dungeon::HazardEffectInstanceType> {
    static constexpr std::string_view names[] = {"Instant", "Overtime"};
};
}  // namespace Duskreach::Engine
