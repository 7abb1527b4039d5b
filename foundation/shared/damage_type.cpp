/*
 * Turns a damage type into a printable name, with "?" for values outside the table.
 */
#include "foundation/shared/damage_type.h"

#include <iterator>

namespace Duskreach::Combat {
namespace {

// Entries stand in enum order: Bleed is 5 and finds the sixth.
constexpr const char* kDamageTypeNames[] = {
    "Physical", "Reagent", "Reaction", "Magical", "Poison", "Bleed", "Decay", "Burn", "Adaptive",
};

}  // namespace

const char* ToString(DamageType type) {
    const auto i = static_cast<int>(type);
    return (i >= 0 && static_cast<std::size_t>(i) < std::size(kDamageTypeNames)) ? kDamageTypeNames[i] : "?";
}

}  // namespace Duskreach::Combat
