/*
 * Four inline builders put a glyph tree together from the bottom up: nodes go into a layer, layers
 * into a path, and an effect can be hung on a node. Each call makes a fresh shared object, so two
 * trees have nothing in common unless the caller passes the same pointer to both. Indexes, guids
 * and limits are stored as given, with no check.
 */
#pragma once
// Small glyph trees for tests: nodes with set guids, layers and paths of one class.
#include "glyphs/effects/glyph_stat_increase_effect.h"
#include "glyphs/glyph_paths_manager.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Testing {

// The guid doubles as the glyph's name. The name is copied from the node's field because the
// parameter has already been moved from.
inline std::shared_ptr<Glyphs::GlyphNodeSO> GlyphNode(std::string guid, int maxLevel = 3, int nodeIndex = 0,
                                                      std::shared_ptr<const Glyphs::Effects::GlyphEffectSO> effect = nullptr) {
    auto node = std::make_shared<Glyphs::GlyphNodeSO>();
    node->nodeGuid = std::move(guid);
    node->glyphName = node->nodeGuid;
    node->glyphLevels = maxLevel;
    node->nodeIndex = nodeIndex;
    node->glyphEffect = std::move(effect);
    return node;
}

// The index is stored, not worked out from the layer's place in a path, so the caller has to keep
// the two in step.
inline std::shared_ptr<Glyphs::GlyphLayerSO> GlyphLayer(int index, int pointsToUnlock,
                                                        std::vector<std::shared_ptr<Glyphs::GlyphNodeSO>> nodes) {
    auto layer = std::make_shared<Glyphs::GlyphLayerSO>();
    layer->layerIndex = index;
    layer->pointsToUnlock = pointsToUnlock;
    layer->glyphNodes = std::move(nodes);
    return layer;
}

inline std::shared_ptr<Glyphs::GlyphPathSO> GlyphPath(Meta::CharacterClass characterClass, Glyphs::GlyphPathType type,
                                                      std::vector<std::shared_ptr<Glyphs::GlyphLayerSO>> layers) {
    auto path = std::make_shared<Glyphs::GlyphPathSO>();
    path->characterClass = characterClass;
    path->glyphPathType = type;
    path->glyphLayers = std::move(layers);
    return path;
}

inline std::shared_ptr<Glyphs::Effects::GlyphStatIncreaseEffect> StatIncrease(Combat::Stats stat, float boost) {
    auto effect = std::make_shared<Glyphs::Effects::GlyphStatIncreaseEffect>();
    effect->name = "StatIncrease";
    effect->statToBoost = {{stat, boost}};
    return effect;
}

}  // namespace Duskreach::Testing
