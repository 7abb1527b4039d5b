#pragma once
// The kind of a glyph path; the tree screen places each path's view by it.
#include "engine/save/json.h"

#include <string_view>

namespace Duskreach::Glyphs {

enum class GlyphPathType : int {
    None = 0,
    PathOfValor = 1,
    PathOfWisdom = 2,
    PathOfResolve = 3,
    PathOfResilience = 4,
    PathOfVigor = 5,
    PathOfBalance = 6,
    Placeholder01 = 7,
    Placeholder02 = 8,
};

}  // namespace Duskreach::Glyphs

namespace Duskreach::Engine {
template <>
struct EnumNames<Glyphs::GlyphPathType> {
    static constexpr std::string_view names[] = {"None",          "PathOfValor",   "PathOfWisdom",
                                                 "PathOfResolve", "PathOfResilience", "PathOfVigor",
                                                 "PathOfBalance", "Placeholder01", "Placeholder02"};
};
}  // namespace Duskreach::Engine
