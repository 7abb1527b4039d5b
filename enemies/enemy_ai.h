#pragma once
// The enemy brain. The combat model reaches it to push an enemy back.
#include "combat/enemy_brain.h"

namespace Duskreach::Enemies {

class EnemyAI : public Combat::EnemyBrain {
public:
    void GetKnockedBack(float duration, float force, Engine::Vec3 source, bool ignoreImmunity) override;
};

}  // namespace Duskreach::Enemies
