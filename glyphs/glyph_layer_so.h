#pragma once
// One layer of a glyph path: a few nodes, of which only one may hold points, and the level one
// of them must reach before the layers above open.
#include "glyphs/glyph_node_so.h"

#include <memory>
#include <vector>

namespace Duskreach::Glyphs {

class GlyphLayerSO {
public:
    // Equals the layer's position in its path, 0 at the bottom.
    int layerIndex = 0;
    std::vector<std::shared_ptr<GlyphNodeSO>> glyphNodes;
    int pointsToUnlock = 1;

    int LayerIndex() const { return layerIndex; }
    // The first node with that index; none when there is none.
    GlyphNodeSO* GetNodeByIndex(int index) const;
    bool AnyNodeHasPoints() const;
    bool Opened() const;
};

void from_json(const Engine::Json& json, GlyphLayerSO& layer);

}  // namespace Duskreach::Glyphs
