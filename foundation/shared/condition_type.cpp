#include "foundation/shared/condition_type.h"

#include <iterator>

namespace Duskreach::Combat {
namespace {

constexpr const char* kConditionNames[] = {
    "Freeze", "Stun", "Knockback", "Burn", "Slow", "MoveSpeedUp", "StatBuff", "StatDebuff", "Poison",
    "Bleed", "Decay", "Fear", "Root", "Sap", "Paralysis", "BraveMark", "None", "Stagger",
};

}  // namespace

const char* ToString(ConditionType type) {
    const auto i = static_cast<int>(type);
    return (i >= 0 && static_cast<std::size_t>(i) < std::size(kConditionNames)) ? kConditionNames[i] : "?";
}

}  // namespace Duskreach::Combat
