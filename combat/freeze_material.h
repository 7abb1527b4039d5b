#pragma once
// The icy look a frozen body wears (player and enemies alike), until the art brings its own.
#include <memory>

namespace Duskreach::Engine {
class Material;
}

namespace Duskreach::Combat {

// A new copy each call: every freeze fades its own.
std::shared_ptr<Engine::Material> MakeFreezeMaterial();

}  // namespace Duskreach::Combat
