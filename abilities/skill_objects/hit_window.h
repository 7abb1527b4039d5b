#pragma once
// The timing of a pooled area hit: it waits out its delay, stays open for its collision time,
// then lingers before it goes. Stepped by frames rather than a routine, so that a warm pool's
// hits allocate nothing. At most one change happens per step.
#include "combat/damage_skill_data.h"

namespace Duskreach::Abilities::SkillObjects {

class HitWindow {
public:
    enum class Change { None, Opened, Closed, Ended };

    void Start(const DamageSkillData& skillData);
    Change Advance(float deltaTime);
    bool running() const { return phase_ != Phase::Idle; }

private:
    enum class Phase { Idle, Waiting, Hitting, Lingering };
    Phase phase_ = Phase::Idle;
    float elapsed_ = 0.f;
    float initialDelay_ = 0.f;
    float collisionDuration_ = 0.f;
    float afterCollisionTimer_ = 0.f;
};

}  // namespace Duskreach::Abilities::SkillObjects
