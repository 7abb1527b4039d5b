#pragma once
// A glyph node on the glyph tree screen.
#include "engine/component.h"

namespace Duskreach::Glyphs {

class GlyphNodeUI : public Engine::Component {};

}  // namespace Duskreach::Glyphs
