/*
 * Switches an area object on and starts a physics routine that pushes the enemies inside a circle
 * toward its centre, tick after tick, until the duration is used up and the object is switched
 * off. The centre is read again on each tick, so a moving area pulls toward where it is now.
 */
#include "combat/focal_point_attractor.h"

#include "combat/enemy_entity.h"
#include "engine/physics/collider.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"

namespace Duskreach::Combat {

void FocalPointAttractor::InitializeAttractionForce(float attractionForce, float attractionRadius, float attractionDuration,
                                                    float tickInterval) {
    if (modifyScale) object().SetLocalScale({attractionRadius, attractionRadius, attractionRadius});
    object().SetActive(true);
    Engine::Routines::Start(*this, Pull(this, attractionForce, attractionRadius, attractionDuration, tickInterval),
                            {.segment = Engine::RoutineSegment::Physics, .killOnDisable = true});
}

Engine::Routine FocalPointAttractor::Pull(Engine::Handle<FocalPointAttractor> self, float force, float radius, float duration,
                                          float tickInterval) {
    // Time is counted in whole ticks: with duration 1 and tickInterval 0.25 the pull runs at 0,
    // 0.25, 0.5 and 0.75, and the object goes off at 1.
    float timer = 0.f;
    for (;;) {
        if (!self) co_return;
        if (!(timer < duration)) {
            self->object().SetActive(false);
            co_return;
        }
        Engine::Object& o = self->object();
        auto& physics = o.world().GetService<Engine::Physics>();
        const Engine::Vec2 center = o.position().xy();
        const int n = physics.OverlapCircle(center, radius, self->colliders_, self->layerMask);
        for (int i = 0; i < n; ++i) {
            Engine::Collider* c = self->colliders_[static_cast<std::size_t>(i)];
            EnemyEntity* enemy = c->object().GetComponentInParent<EnemyEntity>();
            if (!enemy) continue;
            // The offset is not normalised, so distance scales the force: 3 units away with force
            // 2 gives 6.
            if (Engine::Rigidbody* body = enemy->object().GetComponent<Engine::Rigidbody>())
                body->AddForce((center - c->center()) * force);
        }
        timer += tickInterval;
        co_await Engine::WaitSeconds(tickInterval);
    }
}

}  // namespace Duskreach::Combat
