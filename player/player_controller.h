#pragma once
// Turns the player's input into motion and actions.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Duskreach::Player {

class PlayerController : public Engine::Component {
public:
    // The last move input longer than 0.1.
    Engine::Vec2 lastDirection{0.f, -1.f};
    // The current move speed.
    float moveSpeed = 0.f;

    // While dodging or evading, hits, conditions and elements are refused.
    bool DamageImmunity() const { return dodging_ || evading_; }
    // Switches the player's input on or off.
    void SetEnableCharacter(bool enabled) { inputEnabled_ = enabled; }
    bool inputEnabled() const { return inputEnabled_; }

protected:
    bool dodging_ = false;
    bool evading_ = false;
    bool inputEnabled_ = true;
};

}  // namespace Duskreach::Player
