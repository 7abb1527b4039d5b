#pragma once
// The glyph designer data of the data folder: the settings asset "Glyphs/Settings" (ceiling and
// thresholds) and every asset labelled "GlyphPath", in address order. Each call reads them into
// fresh objects, whose node levels start at 0.
#include "glyphs/glyph_paths_manager.h"

namespace Duskreach::Glyphs {

inline constexpr const char* kGlyphSettingsAddress = "Glyphs/Settings";
inline constexpr const char* kGlyphPathLabel = "GlyphPath";

GlyphTreeData LoadGlyphTreeData();

}  // namespace Duskreach::Glyphs
