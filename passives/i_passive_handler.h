#pragma once
// A class mark handler: an enemy set up for a spawn hands itself over, and the handler puts its
// own copy on that enemy.
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Passives {

class IPassiveHandler {
public:
    virtual ~IPassiveHandler() = default;
    virtual void SetPassiveTarget(Engine::Object& enemy, Engine::Vec3 position) = 0;
};

}  // namespace Duskreach::Passives
