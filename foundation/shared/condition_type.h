#pragma once
// The lasting effects a hit or an effect leaves on an entity. None asks HasCondition for any.
#include "engine/core/enum_names.h"

namespace Duskreach::Combat {

enum class ConditionType : int {
    Freeze = 0,
    Stun = 1,
    Knockback = 2,
    Burn = 3,
    Slow = 4,
    MoveSpeedUp = 5,
    StatBuff = 6,
    StatDebuff = 7,
    Poison = 8,
    Bleed = 9,
    Decay = 10,
    Fear = 11,
    Root = 12,
    Sap = 13,
    Paralysis = 14,
    BraveMark = 15,
    None = 16,
    Stagger = 17,
};

const char* ToString(ConditionType type);

}  // namespace Duskreach::Combat

namespace Duskreach::Engine {
template <>
struct EnumNames<Combat::ConditionType> {
    static constexpr std::string_view names[] = {"Freeze", "Stun", "Knockback", "Burn", "Slow", "MoveSpeedUp",
                                                 "StatBuff", "StatDebuff", "Poison", "Bleed", "Decay", "Fear", "Root",
                                                 "Sap", "Paralysis", "BraveMark", "None", "Stagger"};
};
}  // namespace Duskreach::Engine
