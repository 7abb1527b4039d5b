#pragma once
// The placed room the player is in, as the blink sees it: the walls under its object are its
// walls. Whoever follows the player from room to room (the dungeon, on each room change) sets
// it; without one, no wall counts as the current room's.
namespace Duskreach::Engine {
class Collider;
class Object;
}  // namespace Duskreach::Engine

namespace Duskreach::Abilities {

class CurrentRoom {
public:
    static void Set(Engine::Object* placedRoom);
    static Engine::Object* Get();
    // The collider sits on the current room's object or under it.
    static bool IsOwnWall(const Engine::Collider& collider);
};

}  // namespace Duskreach::Abilities
