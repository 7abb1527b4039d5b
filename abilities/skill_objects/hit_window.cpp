#include "abilities/skill_objects/hit_window.h"

namespace Duskreach::Abilities::SkillObjects {

namespace {
// Frame steps of a float clock land a hair short of round times.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

void HitWindow::Start(const DamageSkillData& skillData) {
    initialDelay_ = skillData.initialDelay;
    collisionDuration_ = skillData.collisionDuration;
    afterCollisionTimer_ = skillData.afterCollisionTimer;
    phase_ = Phase::Waiting;
    elapsed_ = 0.f;
}

HitWindow::Change HitWindow::Advance(float deltaTime) {
    if (phase_ == Phase::Idle) return Change::None;
    elapsed_ += deltaTime;
    switch (phase_) {
        case Phase::Waiting:
            // Without a delay the hitbox opens on the next frame.
            if (initialDelay_ > 0.f && elapsed_ + kTimeSlack < initialDelay_) return Change::None;
            phase_ = Phase::Hitting;
            elapsed_ = 0.f;
            return Change::Opened;
        case Phase::Hitting:
            if (elapsed_ + kTimeSlack < collisionDuration_) return Change::None;
            phase_ = Phase::Lingering;
            elapsed_ = 0.f;
            return Change::Closed;
        case Phase::Lingering:
            if (elapsed_ + kTimeSlack < afterCollisionTimer_) return Change::None;
            phase_ = Phase::Idle;
            return Change::Ended;
        case Phase::Idle: break;
    }
    return Change::None;
}

}  // namespace Duskreach::Abilities::SkillObjects
