/*
 * Builds a small dungeon out of JSON made in code and runs the game's dungeon builder on it.
 * RoomNodeTypesJson, RoomTemplateJson and GraphJson only return data; RegisterTestDungeon and
 * MakeTestFloor put it into the global asset registry by address. RegisterTestDungeon has to come
 * first, because TestTemplateLibrary picks its templates from what is registered. BuildTestFloor
 * then joins that library with a level from MakeTestFloor and steps the world until generation
 * reports back.
 */
#include "support/dungeon_kit.h"

#include "dungeon/dungeon_builder.h"
#include "dungeon/dungeon_level_so.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/biome.h"

#include <map>

namespace Duskreach::Testing {

namespace {
void Register(const std::string& type, const std::string& address, Engine::Json data, std::vector<std::string> labels = {}) {
    Engine::Asset asset;
    asset.type = type;
    asset.address = address;
    asset.labels = std::move(labels);
    asset.guid = address;
    asset.data = std::move(data);
    Engine::Assets::Register(std::move(asset));
}
}  // namespace

Engine::Json RoomNodeTypesJson() {
    auto kind = [](const char* name, Engine::Json flags) {
        flags["roomNodeTypeName"] = name;
        return flags;
    };
    return Engine::Json{{"list",
                         {kind("Entrance", {{"isEntrance", true}}), kind("Corridor", {{"isCorridor", true}}),
                          kind("CorridorNS", {{"isCorridorNS", true}}), kind("CorridorEW", {{"isCorridorEW", true}}),
                          kind("Room", {{"roomTypeFactor", 3}}), kind("LargeRoom", {{"roomTypeFactor", 5}}), kind("ChestRoom", {{"isChestRoom", true}}),
                          kind("BossRoom", {{"isBossRoom", true}, {"roomTypeFactor", 1}})}}};
}

Engine::Json RoomTemplateJson(const std::string& address, const std::string& kind, int w, int h, const std::string& sides,
                              const std::vector<std::string>& enemies, const std::vector<std::pair<int, int>>& spawns) {
    // Ground covers the whole rectangle, wall ring included, so a doorway cut into the ring later
    // still has floor under it.
    std::vector<std::string> ground(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
    std::vector<std::string> wall(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), ' '));
    std::vector<std::string> collision = wall;
    // Row r is y = h - 1 - r.
    auto set = [&](std::vector<std::string>& rows, int x, int y, char c) { rows[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)] = c; };
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // Collision gets X on the ring and p from two cells in, with a blank lane of one cell
            // between. In a 12 x 10 room p fills x 2 to 9 and y 2 to 7; in a 5 x 6 corridor only x
            // 2 with y 2 and 3 remain.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                set(wall, x, y, '#');
                set(collision, x, y, 'X');
            } else if (x >= 2 && y >= 2 && x <= w - 3 && y <= h - 3) {
                set(collision, x, y, 'p');
            }
        }
    // A side needs at least 5 cells to keep both corners: with 5 the centre is 2 and the opening 1
    // to 3, with 4 the opening would take the corner at 3.
    const int cx = w / 2, cy = h / 2;
    Engine::Json doorways = Engine::Json::array();
    // Orientations run clockwise from north: 0 N, 1 E, 2 S, 3 W. A kind whose name begins with
    // Corridor names no door prefab, so where a room meets a corridor only the room's side brings
    // one.
    auto doorway = [&](int orientation, int px, int py, int sx, int sy, int bw, int bh) {
        doorways.push_back({{"position", {{"x", px}, {"y", py}}},
                            {"orientation", orientation},
                            {"doorPrefab", kind.rfind("Corridor", 0) == 0 ? "" : "Door"},
                            {"doorwayStartCopyPosition", {{"x", sx}, {"y", sy}}},
                            {"doorwayCopyTileWidth", bw},
                            {"doorwayCopyTileHeight", bh}});
    };
    // Doorways are cut after the ring is drawn, or the ring would close them again. In a 12 x 10
    // room the centre is (6, 5): N opens x 5 to 7 at y 9 and its copy start is x 4; E opens y 4 to
    // 6 at x 11 and its copy start is y 7. Both starts lie one cell outside the opening. A letter
    // other than N, S or E counts as W.
    for (char side : sides) {
        if (side == 'N' || side == 'S') {
            const int y = side == 'N' ? h - 1 : 0;
            for (int x = cx - 1; x <= cx + 1; ++x) {
                set(wall, x, y, ' ');
                set(collision, x, y, ' ');
            }
            doorway(side == 'N' ? 0 : 2, cx, y, cx - 2, y, 3, 1);
        } else {
            const int x = side == 'E' ? w - 1 : 0;
            for (int y = cy - 1; y <= cy + 1; ++y) {
                set(wall, x, y, ' ');
                set(collision, x, y, ' ');
            }
            doorway(side == 'E' ? 1 : 3, x, cy, x, cy + 2, 1, 3);
        }
    }
    Engine::Json spawnCells = Engine::Json::array();
    for (auto [x, y] : spawns) spawnCells.push_back({{"x", x}, {"y", y}});
    return Engine::Json{
        {"guid", address},
        {"roomAddress", address},
        {"roomNodeType", kind},
        {"lowerBounds", {{"x", 0}, {"y", 0}}},
        {"upperBounds", {{"x", w - 1}, {"y", h - 1}}},
        {"doorwayList", doorways},
        {"spawnPositionArray", spawnCells},
        {"enemySelection", enemies},
        {"tileKinds",
         {{{"name", "Floor"}, {"shape", "box"}, {"color", "#3A3A48"}},
          {{"name", "Wall"}, {"shape", "box"}, {"color", "#6A5A90"}},
          {{"name", "EnemyPath"}, {"shape", "box"}, {"color", "#202020"}}}},
        {"legend", {{".", "Floor"}, {"#", "Wall"}, {"X", "Wall"}, {"p", "EnemyPath"}}},
        {"tilemaps", {{"groundTilemap", ground}, {"wallTilemap", wall}, {"collisionTilemap", collision}}},
        // A plain piece and one that gives light.
        {"scenery",
         {{{"name", "Bush"}, {"shape", "circle"}, {"color", "#2F6B35"}, {"x", 2}, {"y", 2}},
          {{"name", "Lamp"}, {"shape", "circle"}, {"color", "#F0C060"}, {"x", 3}, {"y", 2}, {"hasLighting", true}}}}};
}

Engine::Json GraphJson(const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>>& nodes) {
    std::map<std::string, std::string> parents;
    // Parents are gathered before any node is written, since a parent may stand later in the list
    // than its child. try_emplace keeps the first parent of a child named twice, so a node has at
    // most one.
    for (const auto& [id, kind, children] : nodes)
        for (const std::string& child : children) parents.try_emplace(child, id);
    Engine::Json list = Engine::Json::array();
    for (const auto& [id, kind, children] : nodes) {
        Engine::Json node{{"id", id}, {"roomNodeType", kind}, {"childRoomNodeIDList", children}};
        node["parentRoomNodeIDList"] = parents.contains(id) ? std::vector<std::string>{parents[id]} : std::vector<std::string>{};
        list.push_back(std::move(node));
    }
    return Engine::Json{{"roomNodeList", list}};
}

void RegisterTestDungeon() {
    Register("RoomNodeTypeListSO", "Dungeon/RoomNodeTypes", RoomNodeTypesJson());
    // The test kinds wear the shipped goblin when the data has it.
    Engine::Json grunt = Engine::Json::object();
    if (Engine::Assets::Exists("Enemies/Goblin"))
        if (const Engine::Asset* goblin = Engine::Assets::Load("Enemies/Goblin").result()) grunt = goblin->data;
    // The copy is taken before the grunt's own fields are set, so both enemies start from the
    // goblin's data, or from an empty object without it, and differ only in id and tier.
    Engine::Json boss = grunt;
    grunt["enemyID"] = "Grunt";
    grunt["enemyTier"] = 0;
    grunt["lowestFloorToSpawn"] = 0;
    grunt["highestFloorToSpawn"] = 99;
    boss["enemyID"] = "Boss";
    boss["enemyTier"] = 5;
    boss["lowestFloorToSpawn"] = 0;
    boss["highestFloorToSpawn"] = 99;
    Register("EnemyDetailsSO", "Test/Grunt", grunt);
    Register("EnemyDetailsSO", "Test/Boss", boss);
    Register("EnemySpawnerSettings", "Dungeon/EnemySpawner",
             Engine::Json{{"numberOfBossesByFloor", std::vector<int>(100, 1)},
                          {"numberOfElitesByFloor", std::vector<int>(100, 2)},
                          {"eliteEnemies", {"Test/Grunt"}}});
    // Each template is labelled with every biome, so one set of six rooms serves them all.
    std::vector<std::string> biomes;
    for (int b = 0; b < Dungeon::kBiomeCount; ++b) biomes.emplace_back(Dungeon::BiomeName(static_cast<Dungeon::Biome>(b)));
    auto add = [&](const std::string& address, Engine::Json data) { Register("RoomTemplateSO", address, std::move(data), biomes); };
    add("Test/Rooms/Entrance", RoomTemplateJson("Test/Rooms/Entrance", "Entrance", 12, 10, "NESW", {}, {{5, 5}}));
    add("Test/Rooms/CorridorNS", RoomTemplateJson("Test/Rooms/CorridorNS", "CorridorNS", 5, 6, "NS"));
    add("Test/Rooms/CorridorEW", RoomTemplateJson("Test/Rooms/CorridorEW", "CorridorEW", 6, 5, "EW"));
    add("Test/Rooms/Room", RoomTemplateJson("Test/Rooms/Room", "Room", 18, 16, "NESW", {"Test/Grunt"}, {{9, 8}}));
    add("Test/Rooms/Chest", RoomTemplateJson("Test/Rooms/Chest", "ChestRoom", 18, 14, "NESW", {"Test/Grunt"}, {{9, 7}}));
    add("Test/Rooms/Boss", RoomTemplateJson("Test/Rooms/Boss", "BossRoom", 20, 18, "NESW", {"Test/Boss"}, {{10, 12}, {10, 6}}));
}

Dungeon::RoomTemplateByBiomeList TestTemplateLibrary() {
    Dungeon::RoomTemplateByBiomeList library = Dungeon::RoomTemplateByBiomeList::FromAssets();
    // Templates from the game's data may be registered as well; dropping those whose address does
    // not start with Test/ keeps the test layouts independent of them.
    for (auto& entry : library.roomTemplatesByBiome)
        std::erase_if(entry.biomeRoomTemplateList, [](const auto& t) { return t->roomAddress.rfind("Test/", 0) != 0; });
    return library;
}

std::shared_ptr<Dungeon::DungeonLevelSO> MakeTestFloor(const std::string& name) {
    // The graph asks for the general kind Corridor, while the templates exist only as CorridorNS
    // and CorridorEW, so the direction is left open here.
    const Engine::Json graph = GraphJson({{"Entrance", "Entrance", {"Corridor"}},
                                          {"Corridor", "Corridor", {"Room1"}},
                                          {"Room1", "Room", {"Room2", "Boss"}},
                                          {"Room2", "Room", {}},
                                          {"Boss", "BossRoom", {}}});
    // The level holds the graph's address, not the graph itself, so floors with different graphs
    // need different names.
    Register("RoomNodeGraphSO", "Test/Graphs/" + name, graph);
    auto level = std::make_shared<Dungeon::DungeonLevelSO>();
    Engine::FromJson(Engine::Json{{"levelName", name}, {"roomNodeGraphList", {"Test/Graphs/" + name}}}, *level);
    return level;
}

Dungeon::DungeonBuilder* BuildTestFloor(Engine::World& world, const std::shared_ptr<Dungeon::DungeonLevelSO>& level) {
    auto& builder = world.CreateObject("Builder").AddComponent<Dungeon::DungeonBuilder>();
    builder.roomTemplateListByBiome = TestTemplateLibrary();
    builder.placementAttemptsPerFrame = 50;
    // done is set whatever the callback's bool says: a returned builder means that generation
    // ended, not that it succeeded. The limit of 300 frames at 1/60 s is 5 s of world time. level
    // goes in as a bare pointer and must stay alive during the run; the builder belongs to the
    // world.
    bool done = false;
    Engine::Routines::Start(builder.GenerateDungeon(level.get(), [&done](bool) { done = true; }));
    for (int i = 0; i < 300 && !done; ++i) world.Step(1.f / 60.f);
    return done ? &builder : nullptr;
}

}  // namespace Duskreach::Testing
