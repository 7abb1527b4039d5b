#pragma once
// The reactions of ordered element pairs.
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
