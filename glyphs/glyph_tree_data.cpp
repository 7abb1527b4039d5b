/*
 * Gathers the glyph tree from the assets: the ceiling and thresholds from one settings asset, then
 * a path from each asset with the path label. Problems are logged and loading goes on, so the
 * caller may get default settings or fewer paths. Node ids are completed before a path is handed
 * over, because the manager indexes nodes by them.
 */
#include "glyphs/glyph_tree_data.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Duskreach::Glyphs {

GlyphTreeData LoadGlyphTreeData() {
    GlyphTreeData data;
    if (Engine::Assets::Exists(kGlyphSettingsAddress)) {
        Engine::AssetHandle settings = Engine::Assets::Load(kGlyphSettingsAddress);
        if (const Engine::Asset* asset = settings.result()) {
            data.glyphPointsCeiling = Engine::DesignerField(*asset, "glyphPointsCeiling", 1);
            data.glyphLevels = Engine::DesignerField(*asset, "glyphLevels", std::vector<float>{});
        }
    }
    // Sorting alone would accept equal neighbours such as 100, 100, so the second test looks for
    // those. With equal thresholds a level would be skipped.
    if (!std::is_sorted(data.glyphLevels.begin(), data.glyphLevels.end()) ||
        std::adjacent_find(data.glyphLevels.begin(), data.glyphLevels.end()) != data.glyphLevels.end())
        Engine::Log::Error("Glyph level thresholds must rise strictly");
    std::vector<std::string> addresses = Engine::Assets::AddressesWithLabel(kGlyphPathLabel);
    // A fixed order keeps the paths, and which node wins a shared id, the same on every run.
    std::sort(addresses.begin(), addresses.end());
    for (const std::string& address : addresses) {
        Engine::AssetHandle handle = Engine::Assets::Load(address);
        const Engine::Asset* asset = handle.result();
        if (!asset) continue;
        // A fresh copy each time: the node levels are the caller's to change.
        auto path = std::make_shared<GlyphPathSO>();
        std::string error;
        if (!Engine::FromJson(asset->data, *path, &error)) {
            Engine::Log::Error("Glyph path {} does not read: {}", address, error);
            // One unreadable path is left out while the others still load.
            continue;
        }
        // A node saved without an id is named after its path and place, the same in every process,
        // so the record can still find it.
        for (std::size_t layer = 0; layer < path->glyphLayers.size(); ++layer)
            for (std::size_t i = 0; i < path->glyphLayers[layer]->glyphNodes.size(); ++i) {
                GlyphNodeSO& node = *path->glyphLayers[layer]->glyphNodes[i];
                // An id of blanks alone counts as missing.
                if (node.nodeGuid.find_first_not_of(" \t\r\n") != std::string::npos) continue;
                // The third node of the second layer gets the asset's guid followed by "-1-2".
                // Moving such a node changes its id, and saved points would no longer find it.
                node.nodeGuid = asset->guid + "-" + std::to_string(layer) + "-" + std::to_string(i);
                Engine::Log::Warning("Glyph path {}: a node without an id is named {}", address, node.nodeGuid);
            }
        data.glyphPaths.push_back(std::move(path));
    }
    return data;
}

}  // namespace Duskreach::Glyphs
