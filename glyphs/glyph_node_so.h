#pragma once
// One node of a glyph path; hub events carry it unchanged.
namespace Duskreach::Glyphs {

class GlyphNodeSO {};

}  // namespace Duskreach::Glyphs
