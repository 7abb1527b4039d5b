#pragma once
// Names typed by designers match whatever their letter case (ASCII only).
#include <cctype>
#include <string_view>

namespace Duskreach::Engine {

inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace Duskreach::Engine
