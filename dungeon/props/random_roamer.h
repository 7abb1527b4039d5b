#pragma once
// A wandering animal: it idles, then walks to the farthest free point a ring of rays finds within
// its roaming distance, and again, for as long as it is enabled. Walls nearer than its radius
// leave no room that way; walled in on every side it stays put.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"

namespace Duskreach::Engine {
class Animator;
class SpriteRenderer;
}  // namespace Duskreach::Engine

namespace Duskreach::Dungeon {

class RandomRoamer : public Engine::Component {
public:
    float idleTimeMin = 1.f, idleTimeMax = 3.f;
    float roamSpeedMin = 0.6f, roamSpeedMax = 1.2f;
    float roamDistanceMin = 1.5f, roamDistanceMax = 3.f;
    Engine::LayerMask obstacleMask = Engine::LayerMask::Only(8);
    float castRadius = 0.4f;
    float castIncrementAngle = 30.f;

    // The look that faces east or west when there is no animator.
    Engine::Handle<Engine::SpriteRenderer> sprite;

    // The next point to walk to from where the animal stands; its own position when no direction
    // has room. a0 is the first ray's angle in degrees.
    Engine::Vec3 ChooseRoamPosition(float a0) const;
    Engine::Vec3 roamPosition() const { return roamPosition_; }
    bool facingEast() const { return facingEast_; }
    float roamDistance() const { return roamDistance_; }
    float idleTime() const { return idleTime_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { routine_.Kill(); }

private:
    void Face(Engine::Vec3 target);
    void SetFlags(bool idle, bool moving);
    static Engine::Routine Roam(Engine::Handle<RandomRoamer> self);

    Engine::Handle<Engine::Animator> animator_;
    Engine::RandomGenerator random_;
    Engine::Vec3 roamPosition_{1.f, 0.f, 0.f};
    Engine::RoutineHandle routine_;
    float idleTime_ = 0.f, roamSpeed_ = 0.f, roamDistance_ = 0.f;
    bool facingEast_ = true;
};

}  // namespace Duskreach::Dungeon
