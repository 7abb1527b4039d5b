/*
 * Carries an enemy along a straight line to an end point worked out once at the start. A cast
 * picks that point, then a routine in the physics segment sets the position step by step while the
 * body is kinematic. Afterwards it gives the body and the speed back and sends two events on the
 * hub before completing. The path finder only supplies the speed; no path is searched.
 */
#include "enemies/effects/add_movement_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "enemies/effects/effect_support.h"
#include "enemies/enemy.h"
#include "enemies/enemy_path_finding.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Enemies::Effects {
namespace {

using Finished = Abilities::AbilityEffects::EffectFinished;

Engine::Vec3 UnitToward(Engine::Vec3 from, Engine::Vec3 to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Points that almost coincide give a zero direction instead of a division by nearly zero.
    return length < 0.00001f ? Engine::Vec3{} : Engine::Vec3{dx / length, dy / length, 0.f};
}

float Distance2D(Engine::Vec3 a, Engine::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

Engine::Routine Lunge(AddMovementEffect self, Engine::ObjectHandle user, Engine::Vec3 target, Finished finished) {
    const Engine::Vec3 start = user->position();
    const Engine::Vec3 d = UnitToward(start, target);
    Engine::Handle<Enemy> enemy = user->GetComponent<Enemy>();
    if (!enemy) {
        if (finished) finished();
        co_return;
    }
    EnemyPathFinding* mover = enemy->Pathfinder.get();
    float speed = 0.f;
    if (mover) {
        // The order matters: the speed is reset, changed and only then read, so the value used for
        // the whole lunge includes the change. A modifiedSpeed of 150 is passed on as 1.5.
        mover->ResetSpeed();
        mover->ModifyMoveSpeed(self.modifiedSpeed / 100.f);
        speed = mover->GetMovementSpeed();
    }
    const Engine::Vec3 end = self.EndPoint(*user, start, d);
    Engine::Rigidbody* body = enemy->Rb.get();
    // While its position is set directly the body is kinematic, so forces and contacts do not push
    // it off the line.
    if (body) body->SetBodyType(Engine::BodyType::Kinematic);
    // A body that cannot move (no speed) would never arrive: it stays where it is.
    bool collided = speed <= 0.f;
    while (enemy && !enemy->IsDead() && !collided && Distance2D(enemy->object().position(), end) > self.stopDistanceThreshold) {
        Engine::Object& o = enemy->object();
        // A step never carries the body past the end point: beyond it the distance only grows.
        const Engine::Vec3 at = o.position();
        // The remaining way measured along d. With 0.3 left and a step of 10 * 0.05 = 0.5, the
        // smaller value is used and the body lands on the end point. A zero d makes this 0, which
        // ends the lunge at once.
        const float ahead = (end.x - at.x) * d.x + (end.y - at.y) * d.y;
        if (ahead <= 0.f) break;
        const Engine::Vec3 next = at + d * std::min(speed * Engine::Time::deltaTime(), ahead);
        o.SetPosition(next);
        // The end point was fixed at the start, so this short ray catches obstacles that came into
        // the way later.
        if (self.stopDistanceThreshold > 0.f &&
            PhysicsOf(o).Raycast({next.x, next.y}, {d.x, d.y}, self.stopDistanceThreshold, self.layerMask))
            collided = true;
        co_await Engine::NextFrame();
    }
    // A destroyed enemy ends the routine with no events and no completion. One that is dead but
    // still exists goes on to the restore and both events below.
    if (!enemy) co_return;
    // Body and path finder are fetched again because either may have gone during the waits.
    if (body = enemy->Rb.get(); body) body->SetBodyType(Engine::BodyType::Dynamic);
    if (enemy->Pathfinder) enemy->Pathfinder->ResetSpeed();
    if (enemy->combatEvents) {
        enemy->combatEvents->InvokeEnemyActionDurationEndedEvent(self.enemyAction);
        enemy->combatEvents->InvokeEnemyActionPerformedEvent();
    }
    if (finished) finished();
}

}  // namespace

// With start (0, 0), d (1, 0), maxDistance 5 and a threshold of 0.5, a free way gives (4.5, 0) and
// a hit at x = 3 gives (2.5, 0). d must have length 1 for these distances to hold.
Engine::Vec3 AddMovementEffect::EndPoint(const Engine::Object& user, Engine::Vec3 start, Engine::Vec3 d) const {
    const Engine::RaycastHit hit = PhysicsOf(user).CircleCast({start.x, start.y}, circleCastRadius, {d.x, d.y}, maxDistance, layerMask);
    if (hit) return {hit.point.x - d.x * stopDistanceThreshold, hit.point.y - d.y * stopDistanceThreshold, 0.f};
    return {start.x + d.x * (maxDistance - stopDistanceThreshold), start.y + d.y * (maxDistance - stopDistanceThreshold), 0.f};
}

void AddMovementEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Finished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    if (!user) {
        if (finished) finished();
        return;
    }
    Engine::Routines::Start(*user, Lunge(*this, user, data->targetPoint, std::move(finished)),
                            {.segment = Engine::RoutineSegment::Physics});
    PlaySound(soundEffect, user->position());
}

void AddMovementEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "modifiedSpeed", modifiedSpeed);
    ReadMember(data, "maxDistance", maxDistance);
    ReadMember(data, "stopDistanceThreshold", stopDistanceThreshold);
    ReadMember(data, "soundEffect", soundEffect);
    layerMask = ReadMask(data, "layerMask", layerMask);
    ReadMember(data, "circleCastRadius", circleCastRadius);
    ReadMember(data, "enemyAction", enemyAction);
}

}  // namespace Duskreach::Enemies::Effects
