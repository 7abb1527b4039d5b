/*
 * Looks up the particle system once on creation, then asks it on each tick and destroys the object
 * when it is no longer alive.
 */
#include "foundation/pools/self_destroy.h"

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/core/world.h"

namespace Duskreach::Foundation {

void SelfDestroy::OnCreate() { ps = object().GetComponent<Engine::ParticleSystem>(); }

void SelfDestroy::Tick() {
    if (Engine::ParticleSystem* particles = ps.get(); particles && !particles->IsAlive()) DestroySelf();
}

void SelfDestroy::DestroySelf() { object().world().Destroy(object()); }

}  // namespace Duskreach::Foundation
