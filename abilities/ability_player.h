#pragma once
// What the abilities read of the player character: its object, its last movement direction,
// the closest target around it and its ranged aim point. The player's root component
// implements it; FindAbilityPlayer finds it on the object tagged "Player".
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Abilities {

class IAbilityPlayer {
public:
    virtual ~IAbilityPlayer() = default;
    virtual Engine::Object& AbilityPlayerObject() const = 0;
    // The last movement input longer than 0.1 (the player controller's lastDirection).
    virtual Engine::Vec2 LastMoveDirection() const = 0;
    // The closest living target within range (enemies first), else the point range ahead along
    // the last movement direction.
    virtual Engine::Vec3 FindClosestPosition(float range) const = 0;
    // Where shots at the player aim; its position without a ranged aim point.
    virtual Engine::Vec3 RangedTargetPoint() const = 0;
};

// The player of the current world; none when no object is tagged "Player". A player whose root
// does not implement IAbilityPlayer is answered for by its combat parts: the controls it shows
// the combat model (Combat::PlayerEntity) and its basic-attack component.
// Valid for the current frame only: look it up again rather than keep it.
IAbilityPlayer* FindAbilityPlayer();

}  // namespace Duskreach::Abilities
