#pragma once
// The enemy brain as the combat model reaches it: a reaction that pushes enemies away finds one
// of these beside a struck Health, and an entity without one is not pushed. Enemies::EnemyAI is
// the one implementation.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Duskreach::Combat {

class EnemyBrain : public Engine::Component {
public:
    // Pushes the enemy away from source with force for duration seconds; ignoreImmunity pushes
    // even an enemy immune to crowd control.
    virtual void GetKnockedBack(float duration, float force, Engine::Vec3 source, bool ignoreImmunity) = 0;
};

}  // namespace Duskreach::Combat
