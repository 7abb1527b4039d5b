#pragma once
// The placed room the player is in, as the blink sees it: the run controller's current room.
// A wall belongs to it when the room's object encloses the collider.
namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Abilities {

class CurrentRoom {
public:
    // False without a run or outside any placed room.
    static bool IsOwnWall(const Engine::Collider& collider);
};

}  // namespace Duskreach::Abilities
