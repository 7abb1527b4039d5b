#pragma once
// The game's three scenes and what each one is built from: the title scene, the town and the run
// scene with its managers. Registered once per world, before the first scene is loaded.
#include <memory>
#include <vector>

namespace Duskreach::Engine {
class World;
}
namespace Duskreach::Dungeon {
class DungeonLevelSO;
}

namespace Duskreach::Foundation {

struct GameScenesDefinition {
    // The tower's floors in climbing order; when empty, every "DungeonLevelSO" asset in the data
    // folder's order.
    std::vector<std::shared_ptr<const Dungeon::DungeonLevelSO>> floors;
};

class GameScenes {
public:
    GameScenes() = delete;
    static void Register(Engine::World& world, GameScenesDefinition definition = {});
};

}  // namespace Duskreach::Foundation
