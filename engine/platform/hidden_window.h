#pragma once
// A hidden desktop window drawn by SDL's software renderer: the real window path (window
// surface, present) for measuring frames without showing anything. Needs a display.
#include "engine/render/graphics_device.h"

#include <memory>
#include <string>

namespace Duskreach::Engine {

// nullptr when there is no display or the window cannot be made; whyNot then says why.
std::unique_ptr<GraphicsDevice> CreateHiddenWindowGraphics(IntSize size, std::string& whyNot);

}  // namespace Duskreach::Engine
