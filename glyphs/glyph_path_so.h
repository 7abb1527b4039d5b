#pragma once
// One glyph path of a class's glyph tree; hub events carry it unchanged.
namespace Duskreach::Glyphs {

class GlyphPathSO {};

}  // namespace Duskreach::Glyphs
