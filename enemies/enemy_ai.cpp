#include "enemies/enemy_ai.h"

namespace Duskreach::Enemies {

// The brain's states carry the push out; a body without them stays where it is.
void EnemyAI::GetKnockedBack(float /*duration*/, float /*force*/, Engine::Vec3 /*source*/, bool /*ignoreImmunity*/) {}

}  // namespace Duskreach::Enemies
