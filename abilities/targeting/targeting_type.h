/*
 * Numbers the kinds of aim and gives each its name as text; the two lists have to change together.
 */
#pragma once
// The kind of aim; the aim indicators choose their shape by it.
#include "engine/core/enum_names.h"
#include "engine/save/json.h"

#include <string_view>

namespace Duskreach::Enums {

enum class TargetingType : int {
    Self = 0,
    SelfAoe = 1,
    UnitTarget = 2,
    Direction = 3,
    Cone = 4,
    LocationAoe = 5,
    LocationClamped = 6,
    Blink = 7,
    DirectionSpread = 8,
    Retarget = 9,
    ZoningAoe = 10,
    ZoningDirection = 11,
};

}  // namespace Duskreach::Enums

namespace Duskreach::Engine {
template <>
struct EnumNames<Enums::TargetingType> {
    // The names stand in the order of the enum values, which run from 0 without gaps: Cone is 4
    // and names[4] is "Cone". A kind inserted in one list alone would shift the later names away
    // from their values.
    static constexpr std::string_view names[] = {"Self", "SelfAoe", "UnitTarget", "Direction", "Cone", "LocationAoe",
                                                 "LocationClamped", "Blink", "DirectionSpread", "Retarget",
                                                 "ZoningAoe", "ZoningDirection"};
};
}  // namespace Duskreach::Engine
