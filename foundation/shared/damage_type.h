#pragma once
// The kind of a hit. Only the first four go through the damage formula; the damage-over-time
// kinds label the ticks built by their conditions. Adaptive is resolved to Physical or Magical
// before a hit is resolved.
#include "engine/core/enum_names.h"

namespace Duskreach::Combat {

enum class DamageType : int {
    Physical = 0,
    Reagent = 1,
    Reaction = 2,
    Magical = 3,
    Poison = 4,
    Bleed = 5,
    Decay = 6,
    Burn = 7,
    Adaptive = 8,
};

const char* ToString(DamageType type);

}  // namespace Duskreach::Combat

namespace Duskreach::Engine {
template <>
struct EnumNames<Combat::DamageType> {
    static constexpr std::string_view names[] = {"Physical", "Reagent", "Reaction", "Magical", "Poison", "Bleed",
                                                 "Decay", "Burn", "Adaptive"};
};
}  // namespace Duskreach::Engine
