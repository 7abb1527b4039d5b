/*
 * Lays a room graph out as rooms that join at doorways and do not overlap. TryPlace walks the
 * graph breadth first from the entrance, so a parent is in place before its children are fitted to
 * it. Each room is built from a random template of its type and tried against a free doorway of
 * its parent, until one fits or no doorway is left. The result is in rooms, which points to
 * records held by owned_; one failure ends the attempt.
 */
#include "dungeon/floor_layout.h"

#include "dungeon/room_node_type_list.h"
#include "dungeon/room_placement.h"
#include "engine/core/log.h"
#include "foundation/shared/utils.h"

#include <deque>

namespace Duskreach::Dungeon {

// The templates are shared, but the type list is kept as a bare pointer and must outlive its use
// here.
void FloorLayout::SetTemplates(std::vector<std::shared_ptr<const RoomTemplateSO>> templates, const RoomNodeTypeListSO* kinds) {
    templates_ = std::move(templates);
    kinds_ = kinds;
}

// The map goes first because its pointers lead into owned_.
void FloorLayout::Clear() {
    rooms.clear();
    owned_.clear();
}

// Types are compared by address, so a template matches only if it refers to the very same type
// object as the node.
const RoomTemplateSO* FloorLayout::RandomTemplate(const RoomNodeTypeSO* kind) const {
    if (!kind) return nullptr;
    std::vector<const RoomTemplateSO*> matching;
    for (const auto& t : templates_)
        if (t->roomNodeType == kind) matching.push_back(t.get());
    return Foundation::Utils::GetRandomElement(matching);
}

// The record is appended to owned_ but not to rooms; the caller adds it there once it is placed.
// Records are allocated separately, so the returned reference survives later growth of owned_.
Room& FloorLayout::CreateRoom(const RoomTemplateSO& t, const RoomNodeSO& node, int floorNumber) {
    auto room = std::make_unique<Room>();
    room->id = node.id;
    room->templateID = t.guid;
    room->roomAddress = t.roomAddress;
    room->roomNodeType = t.roomNodeType;
    room->lowerBounds = room->templateLowerBounds = t.lowerBounds;
    room->upperBounds = room->templateUpperBounds = t.upperBounds;
    room->spawnPositionArray = t.spawnPositionArray;
    room->enemySelection = t.enemySelection;
    room->roomStepSoundEffect = t.roomStepSoundEffect;
    room->childRoomIDList = node.childRoomNodeIDList;
    room->doorwayList = t.doorwayList;
    // The doorways are the room's own copies, so marks made while fitting never reach the
    // template.
    for (Doorway& d : room->doorwayList) d.isUnavailable = false;
    if (node.parentRoomNodeIDList.empty()) {
        room->parentRoomID.clear();
        room->isPreviouslyVisited = true;
    } else {
        room->parentRoomID = node.parentRoomNodeIDList.front();
    }
    // A room that gets no enemies on this floor starts out cleared, and the spawner then plans no
    // fight for it.
    room->isClearedOfEnemies = room->GetEnemiesToSpawn(floorNumber) == 0;
    owned_.push_back(std::move(room));
    return *owned_.back();
}

// A false result can leave some rooms already laid out; they stay until the next Clear, so the
// caller must not use them.
bool FloorLayout::TryPlace(const RoomNodeGraphSO& graph, int floorNumber) {
    Clear();
    const RoomNodeSO* root = graph.GetRoomNode(kinds_ ? kinds_->Entrance() : nullptr);
    if (!root) {
        Engine::Log::Error("No Entrance node.");
        return false;
    }
    std::deque<const RoomNodeSO*> queue{root};
    while (!queue.empty()) {
        const RoomNodeSO* node = queue.front();
        queue.pop_front();
        for (const RoomNodeSO* child : graph.GetChildRoomNodes(*node)) {
            // A child id that names no node, or a node met twice, cannot be laid out.
            if (!child || rooms.contains(child->id)) return false;
            queue.push_back(child);
        }
        // The entrance has no parent to be fitted to, so it stays at its template's bounds and the
        // rest of the floor grows from it.
        if (node->roomNodeType && node->roomNodeType->isEntrance) {
            const RoomTemplateSO* t = RandomTemplate(node->roomNodeType);
            if (!t) return false;
            Room& room = CreateRoom(*t, *node, floorNumber);
            room.isPositioned = true;
            rooms[room.id] = &room;
            continue;
        }
        Room* parent = node->parentRoomNodeIDList.empty() ? nullptr : rooms.Get(node->parentRoomNodeIDList.front(), nullptr);
        if (!parent || !PlaceNextToParent(*node, *parent, floorNumber)) return false;
    }
    return true;
}

// The loop ends because a failed fit marks its doorway unavailable: a parent with 3 free doorways
// allows at most 3 tries. A missing template ends it at once, without trying the other doorways.
bool FloorLayout::PlaceNextToParent(const RoomNodeSO& node, Room& parent, int floorNumber) {
    if (!node.roomNodeType) return false;
    while (true) {
        std::vector<int> candidates;
        for (int i = 0; i < static_cast<int>(parent.doorwayList.size()); ++i) {
            const Doorway& d = parent.doorwayList[static_cast<std::size_t>(i)];
            if (!d.isConnected && !d.isUnavailable) candidates.push_back(i);
        }
        if (candidates.empty()) return false;
        Doorway& doorway = parent.doorwayList[static_cast<std::size_t>(Foundation::Utils::GetRandomElement(candidates))];

        const RoomNodeTypeSO* kind = node.roomNodeType;
        // A corridor's template depends on the doorway drawn: east or west takes the CorridorEW
        // type, north or south CorridorNS. Without a type list the type is null and the placement
        // fails.
        if (kind->isCorridor) {
            switch (doorway.orientation) {
                case Orientation::East:
                case Orientation::West: kind = kinds_ ? kinds_->CorridorEW() : nullptr; break;
                case Orientation::North:
                case Orientation::South: kind = kinds_ ? kinds_->CorridorNS() : nullptr; break;
                default: kind = nullptr; break;
            }
        }
        const RoomTemplateSO* t = RandomTemplate(kind);
        if (!t) return false;
        Room& room = CreateRoom(*t, node, floorNumber);
        if (Fits(parent, doorway, room)) {
            room.isPositioned = true;
            rooms[room.id] = &room;
            return true;
        }
        owned_.pop_back();  // the record of a failed fit is dropped
    }
}

// Tries the child's first doorway that faces the opposite way, and no other. The child is moved
// into place before the overlap test, which includes the parent since it is in rooms too.
bool FloorLayout::Fits(Room& parent, Doorway& parentDoorway, Room& child) {
    Doorway* childDoorway = nullptr;
    const Orientation wanted = Opposite(parentDoorway.orientation);
    for (Doorway& d : child.doorwayList)
        if (d.orientation == wanted) {
            childDoorway = &d;
            break;
        }
    if (!childDoorway) {
        parentDoorway.isUnavailable = true;
        return false;
    }
    PlaceAtDoorway(parent, parentDoorway, child, *childDoorway);
    for (const auto& [id, other] : rooms) {
        if (id == child.id || !other->isPositioned) continue;
        if (BoundsIntersect(child.lowerBounds, child.upperBounds, other->lowerBounds, other->upperBounds)) {
            parentDoorway.isUnavailable = true;
            return false;
        }
    }
    // Doorways are joined only after all overlap tests pass. Marking both unavailable as well
    // keeps them out of later draws.
    parentDoorway.isConnected = parentDoorway.isUnavailable = true;
    childDoorway->isConnected = childDoorway->isUnavailable = true;
    return true;
}

}  // namespace Duskreach::Dungeon
