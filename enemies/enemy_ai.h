#pragma once
// The enemy brain. The combat model reaches it to push an enemy back.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Duskreach::Enemies {

class EnemyAI : public Engine::Component {
public:
    // Pushes the enemy away from source with force for duration seconds; ignoreImmunity pushes
    // even an enemy immune to crowd control.
    virtual void GetKnockedBack(float duration, float force, Engine::Vec3 source, bool ignoreImmunity);
};

}  // namespace Duskreach::Enemies
