#include "engine/platform/hidden_window.h"

#include "engine/render/detail/sdl_graphics.h"

#include <SDL.h>

namespace Duskreach::Engine {

std::unique_ptr<GraphicsDevice> CreateHiddenWindowGraphics(IntSize size, std::string& whyNot) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SdlGraphics::BeforeVideoStarts();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; they would not measure a real window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy" || name.empty()) {
        whyNot = "no display (only the '" + name + "' video driver)";
        return nullptr;
    }
    // Images stretched as the game's own window stretches them, so the frame costs what it costs there.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    auto device = SdlGraphics::CreateHiddenWindow(size);
    if (!device) whyNot = std::string("the hidden window could not be made (") + SDL_GetError() + ")";
    return device;
}

}  // namespace Duskreach::Engine
