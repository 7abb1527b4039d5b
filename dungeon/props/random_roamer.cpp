/*
 * Runs one coroutine per enabled animal that alternates between waiting and walking in a straight
 * line. OnEnable seeds the private random stream and starts Roam, which draws the idle time, speed
 * and distance once and keeps them until the next enable. Each round asks ChooseRoamPosition for a
 * target from a random first angle, while Face and SetFlags pass the state on to the animator and
 * sprite.
 */
#include "dungeon/props/random_roamer.h"

#include "dungeon/props/place_seed.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"

#include <cmath>

namespace Duskreach::Dungeon {

using Engine::Vec3;

void RandomRoamer::OnCreate() {
    animator_ = object().GetComponent<Engine::Animator>();
    if (!sprite) sprite = object().GetComponentInChildren<Engine::SpriteRenderer>();
}

// The seed is taken from the position at this moment, so the object must be in place before it is
// enabled. The old routine is killed first, so two never move the same animal.
void RandomRoamer::OnEnable() {
    random_.Seed(PlaceSeed(object()));
    routine_.Kill();
    routine_ = Engine::Routines::Start(*this, Roam(this));
}

void RandomRoamer::SetFlags(bool idle, bool moving) {
    Engine::Animator* anim = animator_.get();
    if (!anim || !anim->hasController()) return;
    anim->SetBool("isIdle", idle);
    anim->SetBool("isMoving", moving);
}

// Straight up (90) counts as east and straight down (-90) as west. The sprite is mirrored for
// west, so it must be drawn facing east.
void RandomRoamer::Face(Vec3 target) {
    const float angle = Foundation::Utils::GetAngleFromVector(target - object().position());
    facingEast_ = angle > -90.f && angle <= 90.f;
    if (Engine::Animator* anim = animator_.get(); anim && anim->hasController()) {
        anim->SetBool("faceE", facingEast_);
        anim->SetBool("faceW", !facingEast_);
    }
    if (Engine::SpriteRenderer* look = sprite.get()) look->SetFlipX(!facingEast_);
}

// Casts evenly spaced rays and keeps the longest reach; a spacing of 30 degrees makes 12 rays, and
// zero or less makes one. At a roam distance of 3 and a radius of 0.4, a free ray reaches 2.6, a
// wall at 2 gives 1.6 and a wall at 0.3 gives 0.
Vec3 RandomRoamer::ChooseRoamPosition(float a0) const {
    const Vec3 from = object().position();
    const float step = castIncrementAngle > 0.f ? castIncrementAngle : 360.f;
    const int n = std::max(Engine::RoundToInt(360.0 / static_cast<double>(step)), 1);
    auto& physics = object().world().GetService<Engine::Physics>();
    Vec3 best = from;
    float bestDistance = 0.f;
    for (int i = 0; i < n; ++i) {
        const Vec3 direction = Foundation::Utils::GetDirectionVectorFromAngle(a0 + static_cast<float>(i) * step);
        const Engine::RaycastHit hit = physics.Raycast(from.xy(), direction.xy(), roamDistance_, obstacleMask);
        Vec3 candidate;
        if (hit)
            // A wall nearer than the radius leaves no room that way: stepping back from it would
            // walk the animal the other way, into whatever is behind it.
            candidate = hit.distance > castRadius ? Vec3{hit.point.x, hit.point.y, 0.f} - direction * castRadius : from;
        else
            candidate = from + direction * (roamDistance_ - castRadius);
        const float d = (candidate - from).Magnitude();
        // Equal within rounding keeps the earlier one.
        if (d > bestDistance + 1e-4f) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

Engine::Routine RandomRoamer::Roam(Engine::Handle<RandomRoamer> self) {
    self->idleTime_ = self->random_.Range(self->idleTimeMin, self->idleTimeMax);
    self->roamSpeed_ = self->random_.Range(self->roamSpeedMin, self->roamSpeedMax);
    self->roamDistance_ = self->random_.Range(self->roamDistanceMin, self->roamDistanceMax);
    self->roamPosition_ = {1.f, 0.f, 0.f};
    self->Face(self->roamPosition_);
    for (;;) {
        self->SetFlags(false, false);
        self->SetFlags(true, false);
        co_await Engine::WaitSeconds(self->idleTime_);
        // The animal may be gone after a wait, so the handle is tested before it is used again.
        if (!self) co_return;
        self->roamPosition_ = self->ChooseRoamPosition(self->random_.Range(0.f, 360.f));
        co_await Engine::NextFrame();
        if (!self) co_return;
        self->SetFlags(false, true);
        self->Face(self->roamPosition_);
        // A straight walk at the drawn speed.
        while (self) {
            Engine::Object& o = self->object();
            const Vec3 to = self->roamPosition_ - o.position();
            const float left = to.Magnitude();
            const float stride = self->roamSpeed_ * Engine::Time::deltaTime();
            // Landing on the target when no more than a stride is left prevents overshoot and
            // keeps the division below from meeting zero. A speed of zero or less jumps there, as
            // the walk would otherwise not end.
            if (left <= stride || self->roamSpeed_ <= 0.f) {
                o.SetPosition(self->roamPosition_);
                break;
            }
            o.SetPosition(o.position() + to * (stride / left));
            co_await Engine::NextFrame();
        }
        if (!self) co_return;
    }
}

}  // namespace Duskreach::Dungeon
