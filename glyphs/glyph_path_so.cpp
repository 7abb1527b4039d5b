/*
 * Answers which nodes of a path may gain or lose a point, and counts or clears the points they
 * hold. The levels live in the nodes themselves, so the counts are summed afresh while the flat
 * node list is gathered once. Reading from JSON fills the layers, which must be in place before
 * that first gathering.
 */
#include "glyphs/glyph_path_so.h"

#include "engine/core/log.h"

namespace Duskreach::Glyphs {

const std::vector<GlyphNodeSO*>& GlyphPathSO::GetPathNodes() const {
    // A flag marks the list as gathered, so a path without nodes is not walked again. The pointers
    // are borrowed from the layers, and layers added later would not appear.
    if (_cached) return _nodes;
    for (const auto& layer : glyphLayers)
        if (layer)
            for (const auto& node : layer->glyphNodes)
                if (node) _nodes.push_back(node.get());
    _cached = true;
    return _nodes;
}

int GlyphPathSO::PointsAllocated() const {
    int points = 0;
    for (const GlyphNodeSO* node : GetPathNodes()) points += node->GlyphLevel;
    return points;
}

void GlyphPathSO::ClearPathAssignedPoints() {
    for (GlyphNodeSO* node : GetPathNodes()) node->ResetPoints();
}

bool GlyphPathSO::CanAssignPoint(int layerIndex, const GlyphNodeSO& node) const {
    if (node.GlyphLevel >= node.glyphLevels) return false;
    // A node that already holds points skips the layer tests below and is limited by its own
    // maximum alone.
    if (node.GlyphLevel > 0) return true;
    if (layerIndex < 0 || layerIndex >= static_cast<int>(glyphLayers.size())) return false;
    // Each layer gives its points to one node only, until the path is refunded.
    for (const auto& sibling : glyphLayers[layerIndex]->glyphNodes)
        if (sibling.get() != &node && sibling->GlyphLevel > 0) return false;
    // For layer 2 this asks layer 1, then layer 0; the bottom layer has nothing to wait for.
    for (int below = layerIndex - 1; below >= 0; --below)
        if (!glyphLayers[below]->Opened()) return false;
    return true;
}

bool GlyphPathSO::CanRemovePoint(int layerIndex, const GlyphNodeSO& node) const {
    if (node.GlyphLevel <= 0) return false;
    // Points come off from the top down, so a higher layer never keeps points above one being
    // emptied.
    for (int above = layerIndex + 1; above < static_cast<int>(glyphLayers.size()); ++above)
        if (glyphLayers[above]->AnyNodeHasPoints()) return false;
    return true;
}

int GlyphPathSO::LayerOf(const GlyphNodeSO& node) const {
    // Nodes are compared by address, so a copy with the same id gives -1.
    for (std::size_t i = 0; i < glyphLayers.size(); ++i)
        for (const auto& n : glyphLayers[i]->glyphNodes)
            if (n.get() == &node) return static_cast<int>(i);
    return -1;
}

void from_json(const Engine::Json& json, GlyphPathSO& path) {
    path.characterClass = json.value("characterClass", Meta::CharacterClass::None);
    path.glyphPathType = json.value("glyphPathType", GlyphPathType::None);
    path.glyphLayers.clear();
    if (auto it = json.find("glyphLayers"); it != json.end() && it->is_array()) {
        for (const Engine::Json& item : *it) {
            auto layer = std::make_shared<GlyphLayerSO>(item.get<GlyphLayerSO>());
            const int position = static_cast<int>(path.glyphLayers.size());
            if (layer->layerIndex != position) {
                Engine::Log::Warning("Glyph layer {} sits at position {}; it takes that index", layer->layerIndex, position);
                // The position wins over the stored index: a layer marked 5 in second place
                // becomes 1.
                layer->layerIndex = position;
            }
            path.glyphLayers.push_back(std::move(layer));
        }
    }
}

}  // namespace Duskreach::Glyphs
