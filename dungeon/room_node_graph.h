#pragma once
// A floor layout: a tree of typed room nodes rooted at one entrance node (designer asset of type
// "RoomNodeGraphSO"). Node kinds are named in the data and point into the shared kind list.
#include "dungeon/room_node_type_list.h"
#include "engine/save/json.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Dungeon {

class RoomNodeGraphSO;

struct RoomNodeSO {
    std::string id;
    // Only the first parent counts; empty for the entrance.
    std::vector<std::string> parentRoomNodeIDList;
    std::vector<std::string> childRoomNodeIDList;
    const RoomNodeGraphSO* roomNodeGraph = nullptr;
    const RoomNodeTypeSO* roomNodeType = nullptr;
};

class RoomNodeGraphSO {
public:
    std::string name;
    std::vector<RoomNodeSO> roomNodeList;
    std::map<std::string, const RoomNodeSO*> roomNodeDictionary;

    // Reads {"roomNodeList": [{"id", "roomNodeType": kind name, "parentRoomNodeIDList",
    // "childRoomNodeIDList"}]}; a node of an unknown kind is logged and kept without a kind.
    static std::shared_ptr<RoomNodeGraphSO> Read(const Engine::Json& data, const RoomNodeTypeListSO& kinds,
                                                 std::string name = {});

    // A later node with an id already present replaces the earlier one.
    void LoadRoomNodeDictionary();
    const RoomNodeSO* GetRoomNode(const RoomNodeTypeSO* roomNodeType) const;
    const RoomNodeSO* GetRoomNode(const std::string& nodeID) const;
    // One entry per child id, in order; none for an id that names no node.
    std::vector<const RoomNodeSO*> GetChildRoomNodes(const RoomNodeSO& parent) const;
    // False, logged, when a node is listed as a child more than once or the children lead back
    // to a node already on the way: the layout walks the graph as a tree.
    bool IsTree() const;
};

}  // namespace Duskreach::Dungeon
