/*
 * Numbers an enemy's actions and gives each value its text name. The enum and the name table are
 * tied by position alone, so an action added, removed or moved in one needs the same change in the
 * other.
 */
#pragma once
// The actions an enemy announces on its combat hub.
#include "engine/core/enum_names.h"

namespace Duskreach::Enemies {

// None is 26, not 0, so a zero-initialised EnemyAction is PhaseSwitch; a variable meant to hold no
// action must be set to None explicitly.
enum class EnemyAction : int {
    PhaseSwitch = 0,
    Attack01 = 1,
    Attack02 = 2,
    Attack03 = 3,
    Attack04 = 4,
    SpellA = 5,
    SpellALoop = 6,
    SpellAEnd = 7,
    SpellB = 8,
    SpellBLoop = 9,
    SpellBEnd = 10,
    SpellC = 11,
    SpellCLoop = 12,
    SpellCEnd = 13,
    SpellD = 14,
    SpellDLoop = 15,
    SpellDEnd = 16,
    SpellE = 17,
    SpellELoop = 18,
    SpellEEnd = 19,
    Activation = 20,
    Charge = 21,
    Death = 22,
    PhaseBurst = 23,
    PhaseBurstPrep = 24,
    Dislocate = 25,
    None = 26,
    Stunned = 27,
    CommanderBuff = 28,
    Idle = 29,
    Action01 = 30,
    Action02 = 31,
    Action03 = 32,
};

}  // namespace Duskreach::Enemies

namespace Duskreach::Engine {
template <>
struct EnumNames<Enemies::EnemyAction> {
    // Entry i names the action whose value is i: entry 5 is SpellA, entry 26 None, entry 32
    // Action03.
    static constexpr std::string_view names[] = {"PhaseSwitch", "Attack01", "Attack02", "Attack03", "Attack04",
                                                 "SpellA", "SpellALoop", "SpellAEnd", "SpellB", "SpellBLoop",
                                                 "SpellBEnd", "SpellC", "SpellCLoop", "SpellCEnd", "SpellD",
                                                 "SpellDLoop", "SpellDEnd", "SpellE", "SpellELoop", "SpellEEnd",
                                                 "Activation", "Charge", "Death", "PhaseBurst", "PhaseBurstPrep",
                                                 "Dislocate", "None", "Stunned", "CommanderBuff", "Idle", "Action01",
                                                 "Action02", "Action03"};
};
}  // namespace Duskreach::Engine
