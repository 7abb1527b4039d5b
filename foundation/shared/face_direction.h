#pragma once
// The eight facings: 45-degree sectors centred on the axes and the diagonals.
namespace Duskreach::Foundation {

enum class FaceDirection : int { N = 0, E = 1, S = 2, W = 3, NE = 4, NW = 5, SE = 6, SW = 7 };

}  // namespace Duskreach::Foundation
