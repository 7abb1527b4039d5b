/*
 * Finds the objects around the aimed point and starts one position tween for each towards the pull
 * point. The search circle and the pull point are separate places unless the spawn type puts them
 * together.
 */
#include "abilities/effects/add_pull_force_effect.h"

#include "abilities/ability_data.h"
#include "combat/reaction_effect_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "abilities/utils.h"
#include "engine/core/world.h"
#include "engine/flow/tweens.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

#include <set>

namespace Duskreach::Abilities::AbilityEffects {

void AddPullForceEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "pullDistance", pullDistance);
    ReadMember(data, "pullDuration", pullDuration);
    ReadMember(data, "ease", ease);
    layerMask = Targeting::ReadLayerMask(data, "layerMask", layerMask);
    ReadMember(data, "skillSpawnType", skillSpawnType);
}

void AddPullForceEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    const Engine::Vec3 pullPoint = Utils::GetSpawnPoint(*data, skillSpawnType);
    auto& physics = Engine::World::Current().GetService<Engine::Physics>();
    // A sweep of length 0 is a plain circle test, with the activation's width as its radius; the
    // direction has no effect.
    const std::vector<Engine::RaycastHit> hits =
        physics.CircleCastAll(data->targetPoint.xy(), data->abilityWidth, Engine::Vec2{1.f, 0.f}, 0.f, layerMask);
    // One drag per object, even when it has several colliders in the circle.
    std::set<const Engine::Object*> pulled;
    for (const Engine::RaycastHit& hit : hits) {
        // A body's hurtbox may sit on a child: the body moves, not the child.
        Engine::Rigidbody* body = hit.rigidbody();
        Engine::Object& object = body ? body->object() : hit.collider->object();
        // A second collider of the same object would start a second tween on it.
        if (!pulled.insert(&object).second) continue;
        Engine::Vec3 away = object.position() - pullPoint;
        // Distance is judged on the plane alone, and the destination takes the pull point's z.
        away.z = 0.f;
        // With a pullDistance of 2, an object 5 away ends 2 from the point on its own side, and
        // one 1.5 away ends on the point.
        const Engine::Vec3 destination =
            away.Magnitude() > pullDistance ? pullPoint + Targeting::NormalizedOrZero(away) * pullDistance : pullPoint;
        Engine::Tweens::Move(object, destination, pullDuration, {.ease = ease});
    }
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects
