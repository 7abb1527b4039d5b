#pragma once
// Where the font files of the two faces are. The standard face is DejaVu Sans; the alternate
// face and the fallback for glyphs DejaVu lacks is WenQuanYi Micro Hei (Chinese).
#include "engine/render/graphics_device.h"

#include <string>

namespace Duskreach::Engine {

struct FontFiles {
    std::string standard;
    std::string alternate;
    std::string cjkFallback;
};

// The first existing file of each face among the usual Debian font folders; empty when none.
FontFiles FindFontFiles();

}  // namespace Duskreach::Engine
