#pragma once
// A class mark handler: an enemy set up for a spawn hands itself over, and the handler puts its
// own fresh copy on that enemy. The character keeps the one its class passive names.
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Player {

class IPassiveHandler {
public:
    virtual ~IPassiveHandler() = default;
    // position: the enemy's feedback-text point, local to the enemy.
    virtual void SetPassiveTarget(Engine::Object& enemy, Engine::Vec3 position) = 0;
};

}  // namespace Duskreach::Player
