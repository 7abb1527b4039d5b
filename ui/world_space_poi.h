#pragma once
// One stop of a guided tour (designer data): what the camera glides to, where the highlight
// frame and the text sit on the overlay, and the text shown there.
#include <array>
#include "engine/save/json.h"

#include <string>
#include <vector>

namespace Duskreach::UI {

struct WorldSpacePOI {
    // The scene's key for what the camera glides to; empty: the camera stays.
    std::string target;
    // Size of the highlight frame, and overlay positions (x, y, z) from the overlay's centre.
    std::array<float, 2> dimension{200.f, 200.f};
    std::array<float, 3> highlightPos{};
    std::array<float, 3> textPos{};
    // Key of the text in "Table_Tutorial".
    std::string text;
};

DUSKREACH_RECORD(WorldSpacePOI, target, dimension, highlightPos, textPos, text)

// A tour's points, in the order they are shown.
struct TourPointsData {
    std::vector<WorldSpacePOI> points;
};

DUSKREACH_RECORD(TourPointsData, points)

}  // namespace Duskreach::UI
