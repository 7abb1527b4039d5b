#pragma once
// The stat kinds of a stat sheet. Percentage stats are held in percent points (20 means 20 %);
// the others in their own unit.
#include "engine/core/enum_names.h"

namespace Duskreach::Combat {

enum class Stats : int {
    HP = 0,
    ATK = 1,
    DEF = 2,
    MAG = 3,
    CRIT = 4,
    CRIT_DMG = 5,
    DMG_BONUS = 6,
    DMG_REDUCTION = 7,
    REACTION_DMG_BONUS = 8,
    REAGENT_DMG_BONUS = 9,
    XP_REWARD = 10,
    XP_LVLUP = 11,
    STATE_CONDITION = 12,
    MP = 13,
    MP_REGEN = 14,
    HP_REGEN = 15,
    RES = 16,
    PHYS_DMG_BONUS = 17,
    PHYS_DMG_REDUCTION = 18,
    MAG_DMG_BONUS = 19,
    MAG_DMG_REDUCTION = 20,
    CONDITION_DMG_BONUS = 21,
    ATK_SPEED = 22,
    LIFESTEAL = 23,
    SPELL_VAMP = 24,
    MOVE_SPEED = 25,
    CD_REDUCTION = 26,
    SKILL_COST_REDUCTION = 27,
    NONE = 28,
    CONTACT_DAMAGE = 29,
    BASE_ATK_DMG = 30,
    EXP_BONUS = 31,
    REACTION_MASTERY = 32,
    PASSIVE_DAMAGE = 33,
    SKILL_DAMAGE = 34,
};

inline constexpr int kStatCount = 35;

// Whether the stat is held in percent points: 4..9, 17..27, 29, 30, 31, 33 and 34.
constexpr bool StatPercentage(Stats stat) {
    int v = static_cast<int>(stat);
    return (v >= 4 && v <= 9) || (v >= 17 && v <= 27) || v == 29 || v == 30 || v == 31 || v == 33 || v == 34;
}

// The enumerator's name ("CRIT_DMG"); "?" for a value outside the enumeration.
const char* ToString(Stats stat);

}  // namespace Duskreach::Combat

namespace Duskreach::Engine {
template <>
struct EnumNames<Combat::Stats> {
    static constexpr std::string_view names[] = {"HP", "ATK", "DEF", "MAG", "CRIT", "CRIT_DMG", "DMG_BONUS",
                                                 "DMG_REDUCTION", "REACTION_DMG_BONUS", "REAGENT_DMG_BONUS",
                                                 "XP_REWARD", "XP_LVLUP", "STATE_CONDITION", "MP", "MP_REGEN",
                                                 "HP_REGEN", "RES", "PHYS_DMG_BONUS", "PHYS_DMG_REDUCTION",
                                                 "MAG_DMG_BONUS", "MAG_DMG_REDUCTION", "CONDITION_DMG_BONUS",
                                                 "ATK_SPEED", "LIFESTEAL", "SPELL_VAMP", "MOVE_SPEED", "CD_REDUCTION",
                                                 "SKILL_COST_REDUCTION", "NONE", "CONTACT_DAMAGE", "BASE_ATK_DMG",
                                                 "EXP_BONUS", "REACTION_MASTERY", "PASSIVE_DAMAGE", "SKILL_DAMAGE"};
};
}  // namespace Duskreach::Engine
