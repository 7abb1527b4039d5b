#pragma once
// A stable 32-bit hash of a name (FNV-1a), for property and parameter ids computed once.
#include <cstdint>
#include <string_view>

namespace Duskreach::Engine {

constexpr int NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace Duskreach::Engine
