#pragma once
// The props of a room from its drawn data (the "props" list of the room asset), each at a
// template cell: hazards, breakable props (some with a crystal), loot chests, groups of
// alternatives, wildlife, flickering lights, step-sound areas, see-through scenery and parallax
// layers. The room's hazards are configured the first time its props show, when it is lit.
// A piece that cannot be read is skipped with an error naming the room.
#include "engine/core/component.h"
#include "engine/save/json.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Dungeon {

class EnvironmentHazardSpawner;
struct EnvironmentHazardSO;

// Gives a breakable prop or a chest its loot: the drop table at the address, dropped at its hub's
// destroy event. Set by the run scene (the pickups live above the dungeon); none leaves props
// without loot.
using PropLootMaker = std::function<void(Engine::Object& prop, const std::string& dropTable)>;
void SetPropLootMaker(PropLootMaker maker);

// Configures the room's hazards the first time it shows.
class RoomHazards : public Engine::Component {
public:
    std::vector<std::pair<Engine::Handle<EnvironmentHazardSpawner>, std::shared_ptr<const EnvironmentHazardSO>>> hazards;
    bool configured() const { return configured_; }

protected:
    void OnStart() override;

private:
    bool configured_ = false;
};

// Builds the pieces under parent, positioned in its local space (one unit a cell, a piece at the
// middle of its cell). Returns the props' root, or none for an empty list.
Engine::Object* BuildRoomProps(Engine::Object& parent, const Engine::Json& props, const std::string& roomName);

}  // namespace Duskreach::Dungeon
