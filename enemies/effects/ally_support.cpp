/*
 * Collects the Health components an ally-support move acts on, from the list of living enemies or
 * from a circle around the user.
 */
#include "enemies/effects/ally_support.h"

#include "combat/health.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace Duskreach::Enemies::Effects {

std::vector<Combat::Health*> SupportReceivers(Engine::Object& user, bool isGlobal, float range, Engine::LayerMask mask,
                                              ColliderKind kind, bool onlyEnemies) {
    std::vector<Combat::Health*> receivers;
    if (isGlobal) {
        // The global branch ignores range, mask, kind and onlyEnemies. The result holds raw
        // pointers, so a caller that waits between frames must turn them into handles.
        for (Enemy* enemy : Enemy::AliveEnemies())
            if (auto* health = enemy->object().GetComponent<Combat::Health>(); health && !health->IsDead()) receivers.push_back(health);
        return receivers;
    }
    const Engine::Vec3 at = user.position();
    const auto found = PhysicsOf(user).OverlapCircleAll({at.x, at.y}, range, mask);
    for (Combat::Health* health : DistinctLivingEntities(found, kind))
        if (!onlyEnemies || health->object().GetComponent<Enemy>()) receivers.push_back(health);
    return receivers;
}

}  // namespace Duskreach::Enemies::Effects
