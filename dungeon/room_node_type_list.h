#pragma once
// The ordered list of every room node kind (the designer asset "Dungeon/RoomNodeTypes"). The
// entrance and the two corridor kinds are the first entries with their flag.
#include "dungeon/room_node_type.h"
#include "engine/save/json.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Duskreach::Dungeon {

class RoomNodeTypeListSO {
public:
    static constexpr const char* kAddress = "Dungeon/RoomNodeTypes";

    // Kept stable in memory: nodes and templates point into it.
    std::vector<std::unique_ptr<RoomNodeTypeSO>> list;

    // The shared list named by the game resources; an empty list, logged, when it cannot be read.
    static std::shared_ptr<const RoomNodeTypeListSO> Shared();
    static RoomNodeTypeListSO Read(const Engine::Json& data);

    const RoomNodeTypeSO* Find(std::string_view name) const;
    const RoomNodeTypeSO* Entrance() const;
    const RoomNodeTypeSO* CorridorNS() const;
    const RoomNodeTypeSO* CorridorEW() const;
    const RoomNodeTypeSO& Add(RoomNodeTypeSO kind);
};

void from_json(const Engine::Json& json, RoomNodeTypeListSO& list);

}  // namespace Duskreach::Dungeon
