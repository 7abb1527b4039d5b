#include "foundation/shared/stats.h"

#include <iterator>

namespace Duskreach::Combat {
namespace {

constexpr const char* kStatNames[] = {
    "HP", "ATK", "DEF", "MAG", "CRIT", "CRIT_DMG", "DMG_BONUS", "DMG_REDUCTION",
    "REACTION_DMG_BONUS", "REAGENT_DMG_BONUS", "XP_REWARD", "XP_LVLUP", "STATE_CONDITION", "MP",
    "MP_REGEN", "HP_REGEN", "RES", "PHYS_DMG_BONUS", "PHYS_DMG_REDUCTION", "MAG_DMG_BONUS",
    "MAG_DMG_REDUCTION", "CONDITION_DMG_BONUS", "ATK_SPEED", "LIFESTEAL", "SPELL_VAMP", "MOVE_SPEED",
    "CD_REDUCTION", "SKILL_COST_REDUCTION", "NONE", "CONTACT_DAMAGE", "BASE_ATK_DMG", "EXP_BONUS",
    "REACTION_MASTERY", "PASSIVE_DAMAGE", "SKILL_DAMAGE",
};
static_assert(std::size(kStatNames) == kStatCount);

}  // namespace

const char* ToString(Stats stat) {
    const auto i = static_cast<int>(stat);
    return (i >= 0 && static_cast<std::size_t>(i) < std::size(kStatNames)) ? kStatNames[i] : "?";
}

}  // namespace Duskreach::Combat
