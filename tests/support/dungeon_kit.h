#pragma once
// Room data for tests, drawn the way the game's own templates are: a w × h room from (0, 0) with
// a one-cell wall ring, doorways three cells wide in the middle of the sides named in "sides"
// (any of "NESW"), preferred-path tiles two cells in from the walls. The kinds are the game's
// names: Entrance, Corridor, CorridorNS, CorridorEW, Room (factor 3), ChestRoom, BossRoom (factor 1).
#include "dungeon/room_template_so.h"
#include "engine/save/json.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class World;
}
namespace Duskreach::Dungeon {
class DungeonBuilder;
class DungeonLevelSO;
}

namespace Duskreach::Testing {

Engine::Json RoomNodeTypesJson();
Engine::Json RoomTemplateJson(const std::string& address, const std::string& kind, int w, int h, const std::string& sides,
                              const std::vector<std::string>& enemies = {}, const std::vector<std::pair<int, int>>& spawns = {});
// {"roomNodeList": [...]}: nodes as {id, kind, children}; parents follow from the children.
Engine::Json GraphJson(const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>>& nodes);

// Registers the kinds, two enemy kinds ("Test/Grunt", "Test/Boss"), the spawner tuning (one boss,
// two elites on every floor) and a template set for every biome: an entrance, both corridors,
// a room, a chest room and a boss room.
void RegisterTestDungeon();
// The library of the templates RegisterTestDungeon made (addresses "Test/..."), by biome.
Dungeon::RoomTemplateByBiomeList TestTemplateLibrary();
// A floor of one graph: Entrance - Corridor - Room1, with Room2 and Boss joined to Room1.
std::shared_ptr<Dungeon::DungeonLevelSO> MakeTestFloor(const std::string& name);
// A builder object with the test library that builds the floor, stepping the world until it is
// done (at most 300 frames); none when it did not finish.
Dungeon::DungeonBuilder* BuildTestFloor(Engine::World& world, const std::shared_ptr<Dungeon::DungeonLevelSO>& level);

}  // namespace Duskreach::Testing
