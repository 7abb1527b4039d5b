#pragma once
// The window's test scene until the title scene replaces it: a tiled room, a few shapes moving
// about, a world text, a particle fountain and a button that counts its clicks.
#include <string>

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::App {

inline constexpr const char* kTestSceneName = "TestScene";

// Registers the scene with the world's scenes (it is built when loaded).
void RegisterTestScene(Engine::World& world);
void BuildTestScene(Engine::World& world);

}  // namespace Duskreach::App
