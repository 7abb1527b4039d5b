#pragma once
// The records of one floor laid out from a room node graph with the templates of one biome:
// nodes in breadth-first order from the entrance, each joined doorway to doorway to its first
// parent without overlap. Random choices come from the engine's seeded sources, so one seed
// lays out one floor. Scene objects are the builder's business.
#include "dungeon/room.h"
#include "dungeon/room_node_graph.h"
#include "dungeon/room_template_so.h"
#include "engine/save/json.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Dungeon {

class FloorLayout {
public:
    // The rooms of the last attempt by id, in placing order.
    Engine::OrderedMap<std::string, Room*> rooms;

    // The templates the attempts draw from, and the shared kind list.
    void SetTemplates(std::vector<std::shared_ptr<const RoomTemplateSO>> templates, const RoomNodeTypeListSO* kinds);
    const std::vector<std::shared_ptr<const RoomTemplateSO>>& templates() const { return templates_; }

    void Clear();
    // One placement attempt of the whole graph; floorNumber (from 1) decides which rooms start
    // cleared. False when any node could not be placed.
    bool TryPlace(const RoomNodeGraphSO& graph, int floorNumber);
    // A random template of the kind; none when the list has none.
    const RoomTemplateSO* RandomTemplate(const RoomNodeTypeSO* kind) const;

    // The records, for the builder to keep while the floor lasts.
    std::vector<std::unique_ptr<Room>>& owned() { return owned_; }

private:
    Room& CreateRoom(const RoomTemplateSO& t, const RoomNodeSO& node, int floorNumber);
    bool PlaceNextToParent(const RoomNodeSO& node, Room& parent, int floorNumber);
    bool Fits(Room& parent, Doorway& parentDoorway, Room& child);

    std::vector<std::shared_ptr<const RoomTemplateSO>> templates_;
    const RoomNodeTypeListSO* kinds_ = nullptr;
    std::vector<std::unique_ptr<Room>> owned_;
};

}  // namespace Duskreach::Dungeon
