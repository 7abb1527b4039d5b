/*
 * Keeps the wanted cursor state in one flag and passes it to SDL once video is running.
 */
#include "engine/platform/cursor.h"

#include <SDL.h>

namespace Duskreach::Engine {
namespace {
bool g_visible = true;
}

void Cursor::SetVisible(bool visible) {
    g_visible = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool Cursor::visible() { return g_visible; }

}  // namespace Duskreach::Engine
