/*
 * Reads floor definitions and room node graphs from JSON. A floor loads its graphs by address and
 * keeps those that form a tree, so its list gains no null graph.
 */
#include "dungeon/dungeon_level_so.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace Duskreach::Dungeon {

void from_json(const Engine::Json& json, RoomNodeGraphSO& graph) {
    auto read = RoomNodeGraphSO::Read(json, *RoomNodeTypeListSO::Shared(), json.value("name", std::string()));
    graph.name = read->name;
    graph.roomNodeList = std::move(read->roomNodeList);
    // The nodes came from another graph object, so their back pointers are turned to this one
    // before the dictionary is rebuilt.
    for (RoomNodeSO& node : graph.roomNodeList) node.roomNodeGraph = &graph;
    graph.LoadRoomNodeDictionary();
}

void from_json(const Engine::Json& json, DungeonLevelSO& level) {
    Engine::JsonDetail::ExpectObject(json);
    level.levelName = json.value("levelName", std::string());
    for (const std::string& address : json.value("roomNodeGraphList", std::vector<std::string>())) {
        std::shared_ptr<const RoomNodeGraphSO> graph;
        if (Engine::Assets::Exists(address)) graph = Engine::Assets::Load(address).As<RoomNodeGraphSO>();
        if (graph && graph->IsTree())
            level.roomNodeGraphList.push_back(std::move(graph));
        else
            Engine::Log::Error("Floor {}: the room node graph {} could not be read.", level.levelName, address);
    }
}

}  // namespace Duskreach::Dungeon
