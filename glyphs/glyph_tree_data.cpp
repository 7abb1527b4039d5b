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
    if (!std::is_sorted(data.glyphLevels.begin(), data.glyphLevels.end()) ||
        std::adjacent_find(data.glyphLevels.begin(), data.glyphLevels.end()) != data.glyphLevels.end())
        Engine::Log::Error("Glyph level thresholds must rise strictly");
    std::vector<std::string> addresses = Engine::Assets::AddressesWithLabel(kGlyphPathLabel);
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
            continue;
        }
        data.glyphPaths.push_back(std::move(path));
    }
    return data;
}

}  // namespace Duskreach::Glyphs
