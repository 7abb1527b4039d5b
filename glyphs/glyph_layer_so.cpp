/*
 * Answers a layer's questions by scanning its nodes, skipping null entries, and rebuilds those
 * nodes from JSON.
 */
#include "glyphs/glyph_layer_so.h"

#include <algorithm>

namespace Duskreach::Glyphs {

GlyphNodeSO* GlyphLayerSO::GetNodeByIndex(int index) const {
    for (const auto& node : glyphNodes)
        if (node && node->nodeIndex == index) return node.get();
    return nullptr;
}

bool GlyphLayerSO::AnyNodeHasPoints() const {
    return std::any_of(glyphNodes.begin(), glyphNodes.end(), [](const auto& n) { return n && n->GlyphLevel > 0; });
}

bool GlyphLayerSO::Opened() const {
    // Levels are not summed: with pointsToUnlock 3, nodes at 2 and 1 leave the layer closed. A
    // layer without nodes never opens.
    return std::any_of(glyphNodes.begin(), glyphNodes.end(),
                       [this](const auto& n) { return n && n->GlyphLevel >= pointsToUnlock; });
}

void from_json(const Engine::Json& json, GlyphLayerSO& layer) {
    layer.layerIndex = json.value("layerIndex", 0);
    layer.pointsToUnlock = json.value("pointsToUnlock", 1);
    // Cleared first, so reading into a used layer replaces its nodes instead of appending.
    layer.glyphNodes.clear();
    if (auto it = json.find("glyphNodes"); it != json.end() && it->is_array())
        for (const Engine::Json& node : *it) layer.glyphNodes.push_back(std::make_shared<GlyphNodeSO>(node.get<GlyphNodeSO>()));
}

}  // namespace Duskreach::Glyphs
