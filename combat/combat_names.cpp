#include "combat/condition_type.h"
#include "combat/damage_type.h"
#include "combat/stats.h"

#include <iterator>

namespace Duskreach::Combat {
namespace {

template <class E, std::size_t N>
const char* NameOf(E value, const char* const (&names)[N]) {
    auto i = static_cast<int>(value);
    return (i >= 0 && static_cast<std::size_t>(i) < N) ? names[i] : "?";
}

constexpr const char* kStatNames[] = {
    "HP", "ATK", "DEF", "MAG", "CRIT", "CRIT_DMG", "DMG_BONUS", "DMG_REDUCTION",
    "REACTION_DMG_BONUS", "REAGENT_DMG_BONUS", "XP_REWARD", "XP_LVLUP", "STATE_CONDITION", "MP",
    "MP_REGEN", "HP_REGEN", "RES", "PHYS_DMG_BONUS", "PHYS_DMG_REDUCTION", "MAG_DMG_BONUS",
    "MAG_DMG_REDUCTION", "CONDITION_DMG_BONUS", "ATK_SPEED", "LIFESTEAL", "SPELL_VAMP", "MOVE_SPEED",
    "CD_REDUCTION", "SKILL_COST_REDUCTION", "NONE", "CONTACT_DAMAGE", "BASE_ATK_DMG", "EXP_BONUS",
    "REACTION_MASTERY", "PASSIVE_DAMAGE", "SKILL_DAMAGE",
};
static_assert(std::size(kStatNames) == kStatCount);

constexpr const char* kDamageTypeNames[] = {
    "Physical", "Reagent", "Reaction", "Magical", "Poison", "Bleed", "Decay", "Burn", "Adaptive",
};

constexpr const char* kConditionNames[] = {
    "Freeze", "Stun", "Knockback", "Burn", "Slow", "MoveSpeedUp", "StatBuff", "StatDebuff", "Poison",
    "Bleed", "Decay", "Fear", "Root", "Sap", "Paralysis", "BraveMark", "None", "Stagger",
};

}  // namespace

const char* ToString(Stats stat) { return NameOf(stat, kStatNames); }
const char* ToString(DamageType type) { return NameOf(type, kDamageTypeNames); }
const char* ToString(ConditionType type) { return NameOf(type, kConditionNames); }

}  // namespace Duskreach::Combat
