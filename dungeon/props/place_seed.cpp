/*
 * Mixes the bits of x and y, then the bytes of the name, into a 32-bit FNV-1a hash; z plays no
 * part.
 */
#include "dungeon/props/place_seed.h"

#include "engine/core/object.h"

#include <bit>

namespace Duskreach::Dungeon {

std::uint32_t PlaceSeed(const Engine::Object& object) {
    const Engine::Vec3 p = object.position();
    std::uint32_t h = 2166136261u;
    for (std::uint32_t word : {std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y)})
        for (int i = 0; i < 4; ++i) h = (h ^ ((word >> (8 * i)) & 0xFFu)) * 16777619u;
    for (char c : object.name()) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Zero becomes 1, so no caller is handed a zero seed.
    return h ? h : 1u;
}

}  // namespace Duskreach::Dungeon
