#pragma once
// A seed of a prop's own random stream from where it stands: the same prop of the same floor
// draws the same way every time, and its draws leave the shared stream of the floor alone.
#include <cstdint>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Dungeon {

std::uint32_t PlaceSeed(const Engine::Object& object);

}  // namespace Duskreach::Dungeon
