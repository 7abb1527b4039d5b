/*
 * Holds the kinds of room node and finds them by name or by flag. Shared gives the list that the
 * data's users have in common, while Read builds a new list from JSON through Add. Because kinds
 * are compared by address, pointers from two separately read lists never match, even for equal
 * names; code that compares kinds must take them from one list. The finders return null when
 * nothing fits.
 */
#include "dungeon/room_node_type_list.h"

#include "engine/assets/assets.h"
#include "engine/assets/designer_field.h"
#include "engine/core/log.h"
#include "foundation/resources/game_resources.h"

namespace Duskreach::Dungeon {

RoomNodeTypeListSO RoomNodeTypeListSO::Read(const Engine::Json& data) {
    RoomNodeTypeListSO out;
    // Accepts either an object with a "list" entry or the bare array; rows refers into data and
    // copies nothing.
    const Engine::Json& rows = data.is_object() && data.contains("list") ? data["list"] : data;
    if (!rows.is_array()) {
        Engine::Log::Error("Room node kinds: the list is not an array.");
        return out;
    }
    for (const Engine::Json& row : rows) {
        // A row that is not an object is skipped without a message, and the rows after it are
        // still read.
        if (!row.is_object()) continue;
        RoomNodeTypeSO kind;
        kind.roomNodeTypeName = Engine::DesignerField(row, "roomNodeTypeName", std::string());
        kind.displayInNodeGraphEditor = Engine::DesignerField(row, "displayInNodeGraphEditor", true);
        kind.isCorridor = Engine::DesignerField(row, "isCorridor", false);
        kind.isCorridorNS = Engine::DesignerField(row, "isCorridorNS", false);
        kind.isCorridorEW = Engine::DesignerField(row, "isCorridorEW", false);
        kind.isEntrance = Engine::DesignerField(row, "isEntrance", false);
        kind.isBossRoom = Engine::DesignerField(row, "isBossRoom", false);
        kind.isChestRoom = Engine::DesignerField(row, "isChestRoom", false);
        kind.isNone = Engine::DesignerField(row, "isNone", false);
        kind.roomTypeFactor = Engine::DesignerField(row, "roomTypeFactor", 0);
        out.Add(std::move(kind));
    }
    return out;
}

// Lets the JSON library convert a value straight into a list, with the same rules as Read.
void from_json(const Engine::Json& json, RoomNodeTypeListSO& list) { list = RoomNodeTypeListSO::Read(json); }

std::shared_ptr<const RoomNodeTypeListSO> RoomNodeTypeListSO::Shared() {
    std::string address = Foundation::GameResources::Instance().roomNodeTypeList;
    // The address from the game resources wins; the built-in one serves only when that is empty.
    if (address.empty()) address = kAddress;
    // Read once per loaded asset, so every graph and template of the data points into one list:
    // the asset is held, so later loads share it.
    static Engine::AssetRef held;
    if (Engine::Assets::Exists(address)) {
        held = Engine::Assets::Load(address).shared();
        // An asset that loads but does not hold a list falls through to the error below, like a
        // missing one.
        if (auto list = held ? held->As<RoomNodeTypeListSO>() : nullptr) return list;
    }
    Engine::Log::Error("Room node kinds could not be loaded from {}.", address);
    // Callers get an empty list in place of null, so they may use the result untested, but every
    // lookup in it returns null.
    static const auto empty = std::make_shared<const RoomNodeTypeListSO>();
    return empty;
}

const RoomNodeTypeSO& RoomNodeTypeListSO::Add(RoomNodeTypeSO kind) {
    // Each kind has its own allocation, so its address stays the same when the vector grows. Nodes
    // keep such addresses, and storing the kinds by value would leave them dangling. They are
    // valid as long as the list is.
    list.push_back(std::make_unique<RoomNodeTypeSO>(std::move(kind)));
    return *list.back();
}

const RoomNodeTypeSO* RoomNodeTypeListSO::Find(std::string_view name) const {
    // The match is exact, including case, and the first of two equal names wins.
    for (const auto& kind : list)
        if (kind->roomNodeTypeName == name) return kind.get();
    return nullptr;
}

const RoomNodeTypeSO* RoomNodeTypeListSO::Entrance() const {
    // Goes by the flag, not the name, so a renamed entrance kind is still found; the first flagged
    // kind in list order is taken.
    for (const auto& kind : list)
        if (kind->isEntrance) return kind.get();
    return nullptr;
}

const RoomNodeTypeSO* RoomNodeTypeListSO::CorridorNS() const {
    // A kind with only the general isCorridor flag does not match here.
    for (const auto& kind : list)
        if (kind->isCorridorNS) return kind.get();
    return nullptr;
}

const RoomNodeTypeSO* RoomNodeTypeListSO::CorridorEW() const {
    // A kind flagged for both directions would be returned by this and by CorridorNS, if it comes
    // first for each.
    for (const auto& kind : list)
        if (kind->isCorridorEW) return kind.get();
    return nullptr;
}

}  // namespace Duskreach::Dungeon
