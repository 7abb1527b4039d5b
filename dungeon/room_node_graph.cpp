/*
 * Reads a floor layout and answers questions about its nodes. The nodes live by value in
 * roomNodeList, and roomNodeDictionary holds pointers into that vector, so the dictionary must be
 * loaded again after any change to the list. Nodes refer to each other by id and are resolved
 * through the dictionary at each lookup. IsTree is a separate check that Read does not run.
 */
#include "dungeon/room_node_graph.h"

#include "engine/assets/designer_field.h"
#include "engine/core/log.h"

namespace Duskreach::Dungeon {

std::shared_ptr<RoomNodeGraphSO> RoomNodeGraphSO::Read(const Engine::Json& data, const RoomNodeTypeListSO& kinds,
                                                       std::string name) {
    auto graph = std::make_shared<RoomNodeGraphSO>();
    graph->name = std::move(name);
    if (!data.is_object() || !data.contains("roomNodeList") || !data["roomNodeList"].is_array()) {
        Engine::Log::Error("Room node graph {}: no roomNodeList.", graph->name);
        // Malformed data gives a graph without nodes, not null, so callers can tell the failure
        // only by the empty list.
        return graph;
    }
    for (const Engine::Json& row : data["roomNodeList"]) {
        if (!row.is_object()) continue;
        RoomNodeSO node;
        node.id = Engine::DesignerField(row, "id", std::string());
        node.parentRoomNodeIDList = Engine::DesignerField(row, "parentRoomNodeIDList", std::vector<std::string>());
        node.childRoomNodeIDList = Engine::DesignerField(row, "childRoomNodeIDList", std::vector<std::string>());
        const std::string kind = Engine::DesignerField(row, "roomNodeType", std::string());
        node.roomNodeType = kinds.Find(kind);
        if (!node.roomNodeType) Engine::Log::Error("Room node graph {}: node {} has the unknown kind '{}'.", graph->name, node.id, kind);
        // A plain back pointer: it stays valid only while the graph itself lives, and a copied
        // node still points to the first graph.
        node.roomNodeGraph = graph.get();
        graph->roomNodeList.push_back(std::move(node));
    }
    // Has to follow the loop, since push_back can move the nodes and would leave earlier pointers
    // dangling.
    graph->LoadRoomNodeDictionary();
    return graph;
}

void RoomNodeGraphSO::LoadRoomNodeDictionary() {
    roomNodeDictionary.clear();
    for (const RoomNodeSO& node : roomNodeList) roomNodeDictionary[node.id] = &node;
}

const RoomNodeSO* RoomNodeGraphSO::GetRoomNode(const RoomNodeTypeSO* roomNodeType) const {
    // Compares kinds by address and returns the first match in list order. Passing null finds the
    // first node of unknown kind.
    for (const RoomNodeSO& node : roomNodeList)
        if (node.roomNodeType == roomNodeType) return &node;
    return nullptr;
}

const RoomNodeSO* RoomNodeGraphSO::GetRoomNode(const std::string& nodeID) const {
    // Uses find, not the index operator, which would add an empty entry for an unknown id.
    const auto it = roomNodeDictionary.find(nodeID);
    return it != roomNodeDictionary.end() ? it->second : nullptr;
}

std::vector<const RoomNodeSO*> RoomNodeGraphSO::GetChildRoomNodes(const RoomNodeSO& parent) const {
    std::vector<const RoomNodeSO*> out;
    out.reserve(parent.childRoomNodeIDList.size());
    for (const std::string& id : parent.childRoomNodeIDList) out.push_back(GetRoomNode(id));
    return out;
}

bool RoomNodeGraphSO::IsTree() const {
    // Counts how often each id is listed over all nodes; the same id twice under one parent is
    // refused too.
    std::map<std::string, int> listed;
    for (const auto& [id, node] : roomNodeDictionary)
        for (const std::string& child : node->childRoomNodeIDList)
            if (++listed[child] > 1) {
                Engine::Log::Error("Room node graph {}: node {} is listed as a child more than once.", name, child);
                return false;
            }
    // With one parent at most, a node reached twice on the walk down from any node is a cycle.
    for (const auto& [start, first] : roomNodeDictionary) {
        // Every node serves as a start, because a ring can be cut off from the entrance. If A
        // lists B and B lists A, each is listed once and passes the count above; the walk from A
        // then meets B, finds A again and fails.
        std::size_t steps = 0;
        std::vector<const RoomNodeSO*> open{first};
        while (!open.empty()) {
            const RoomNodeSO* node = open.back();
            open.pop_back();
            for (const RoomNodeSO* child : GetChildRoomNodes(*node)) {
                // Ids that name no node come back as null and do not make the layout invalid.
                if (!child) continue;
                // The step count bounds the walk: a tree of three nodes needs two steps from its
                // root, so exceeding the number of nodes means that one was reached twice.
                if (child->id == start || ++steps > roomNodeDictionary.size()) {
                    Engine::Log::Error("Room node graph {}: the children of node {} lead back to it.", name, start);
                    return false;
                }
                open.push_back(child);
            }
        }
    }
    return true;
}

}  // namespace Duskreach::Dungeon
