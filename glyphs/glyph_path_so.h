#pragma once
// One glyph path of a class's tree: its layers from the bottom up, and the rule by which its
// nodes take points.
#include "foundation/shared/character_class.h"
#include "glyphs/glyph_layer_so.h"
#include "glyphs/glyph_path_type.h"

#include <memory>
#include <vector>

namespace Duskreach::Glyphs {

class GlyphPathSO {
public:
    Meta::CharacterClass characterClass = Meta::CharacterClass::None;
    GlyphPathType glyphPathType = GlyphPathType::None;
    std::vector<std::shared_ptr<GlyphLayerSO>> glyphLayers;

    // Every node, layer by layer from the bottom; gathered on the first call.
    const std::vector<GlyphNodeSO*>& GetPathNodes() const;
    int PointsAllocated() const;
    void ClearPathAssignedPoints();
    // layerIndex is the node's layer position in this path.
    bool CanAssignPoint(int layerIndex, const GlyphNodeSO& node) const;
    bool CanRemovePoint(int layerIndex, const GlyphNodeSO& node) const;
    // The layer position of a node of this path; -1 for a node it does not hold.
    int LayerOf(const GlyphNodeSO& node) const;

private:
    mutable std::vector<GlyphNodeSO*> _nodes;
    mutable bool _cached = false;
};

void from_json(const Engine::Json& json, GlyphPathSO& path);

}  // namespace Duskreach::Glyphs
