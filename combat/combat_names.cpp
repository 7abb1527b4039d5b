/*
 * Turns a condition type into printable text, using its numeric value as an index and giving "?"
 * for a value outside the table.
 */
#include "foundation/condition_type.h"

#include <iterator>

namespace Duskreach::Combat {
namespace {

template <class E, std::size_t N>
const char* NameOf(E value, const char* const (&names)[N]) {
    auto i = static_cast<int>(value);
    return (i >= 0 && static_cast<std::size_t>(i) < N) ? names[i] : "?";
}

// The position of a name is its enumerator's value, counted from 0.
constexpr const char* kConditionNames[] = {
    "Freeze", "Stun", "Knockback", "Burn", "Slow", "MoveSpeedUp", "StatBuff", "StatDebuff", "Poison",
    "Bleed", "Decay", "Fear", "Root", "Sap", "Paralysis", "BraveMark", "None", "Stagger",
};

}  // namespace

const char* ToString(ConditionType type) { return NameOf(type, kConditionNames); }

}  // namespace Duskreach::Combat
