#pragma once
// The designer definition of one tower floor (asset type "DungeonLevelSO"): the room node graphs
// it may be built from, named by address. Floors are compared by identity only.
#include "dungeon/room_node_graph.h"
#include "engine/save/json.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Dungeon {

class DungeonLevelSO {
public:
    std::string levelName;
    std::vector<std::shared_ptr<const RoomNodeGraphSO>> roomNodeGraphList;
};

// {"levelName", "roomNodeGraphList": [graph address, ...]}; graphs that cannot be read are logged
// and left out.
void from_json(const Engine::Json& json, DungeonLevelSO& level);
// A graph asset ("RoomNodeGraphSO") read against the shared kind list.
void from_json(const Engine::Json& json, RoomNodeGraphSO& graph);

}  // namespace Duskreach::Dungeon
