#include "abilities/projectiles/shot_contact.h"

#include "combat/damage_zone.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace Duskreach::Abilities::Projectiles {

bool ShotPassesOver(const Engine::Collider& other) {
    const Engine::Object& struck = other.object();
    if (struck.GetComponentInParent<Combat::DamageZone>()) return true;
    return !other.isTrigger() && struck.GetComponentInParent<Combat::Health>();
}

}  // namespace Duskreach::Abilities::Projectiles
