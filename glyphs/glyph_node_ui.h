#pragma once
// A glyph node on the glyph tree screen.
#include "engine/core/component.h"

namespace Duskreach::Glyphs {

class GlyphNodeUI : public Engine::Component {};

}  // namespace Duskreach::Glyphs
