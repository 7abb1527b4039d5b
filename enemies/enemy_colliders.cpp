#include "enemies/enemy_colliders.h"

#include "engine/core/world.h"

namespace Duskreach::Enemies {

void EnemyColliders::Dispose() {
    // Leaves the body at once, so that the next dressing finds no rig of the old kind.
    object().SetParent(nullptr);
    object().world().Destroy(object());
}

}  // namespace Duskreach::Enemies
