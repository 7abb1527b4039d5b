/*
 * Numbers twelve reactions and None from 0 to 12 without gaps and lists their names in the same
 * order, so a new reaction needs its name at the matching place: 4 pairs with "Freeze".
 */
#pragma once
// The reactions of ordered element pairs.
#include "engine/core/enum_names.h"

namespace Duskreach::Combat {

enum class ReactionType : int {
    Quench = 0,
    Ignite = 1,
    Eruption = 2,
    Vaporize = 3,
    Freeze = 4,
    Landslide = 5,
    Blaze = 6,
    Gale = 7,
    Sandstorm = 8,
    Melt = 9,
    Quicksand = 10,
    Erode = 11,
    None = 12,
};

}  // namespace Duskreach::Combat

namespace Duskreach::Engine {
template <>
struct EnumNames<Combat::ReactionType> {
    static constexpr std::string_view names[] = {"Quench", "Ignite", "Eruption", "Vaporize", "Freeze", "Landslide",
                                                 "Blaze", "Gale", "Sandstorm", "Melt", "Quicksand", "Erode", "None"};
};
}  // namespace Duskreach::Engine
