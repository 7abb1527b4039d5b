#pragma once
// The movement hub of one moving entity (the player and every enemy). Input, path finding,
// abilities and conditions raise its events; the entity's own mover, animation, step counter,
// stamina and icons listen. Same rules as every hub: Subscribe appends and returns the scoped
// connection, a raise walks the list as it was when it began and skips what left since.
#include "engine/core/enum_names.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Combat {

// The motion events designer data may name.
enum class MotionEventEnum : int {
    OnIdle = 0,
    OnVelocityMotion = 1,
    OnPositionMotion = 2,
    OnPositionReached = 3,
};

class MotionEvents : public Engine::Component {
public:
    using Vec2 = Engine::Vec2;
    using Vec3 = Engine::Vec3;

    Engine::Event<> OnIdle;
    void InvokeIdleEvent() { OnIdle.Invoke(); }
    // moveDirection is not normalised: the velocity asked for is direction times speed.
    Engine::Event<Vec2, float> OnVelocityMotion;
    void InvokeVelocityMotionEvent(Vec2 moveDirection, float moveSpeed) { OnVelocityMotion.Invoke(moveDirection, moveSpeed); }
    // Raised once per physics step by its senders.
    Engine::Event<Vec3, Vec3, float> OnPositionMotion;
    void InvokePositionMotionEvent(Vec3 movePosition, Vec3 currentPosition, float moveSpeed) {
        OnPositionMotion.Invoke(movePosition, currentPosition, moveSpeed);
    }
    Engine::Event<float> OnDodge;
    void InvokeDodgeEvent(float dodgeCost) { OnDodge.Invoke(dodgeCost); }
    Engine::Event<> OnPositionReached;
    void InvokePositionReachedEvent() { OnPositionReached.Invoke(); }
    // change is a fraction of the speed (-0.3 is 30 % slower), for duration seconds.
    Engine::Event<float, float> OnMoveSpeedChanged;
    void InvokeMoveSpeedChangedEvent(float change, float duration) { OnMoveSpeedChanged.Invoke(change, duration); }
    Engine::Event<float> OnMoveSpeedUpdated;
    void InvokeMoveSpeedUpdatedEvent(float updatedSpeed) { OnMoveSpeedUpdated.Invoke(updatedSpeed); }
    Engine::Event<> OnMoveSpeedReset;
    void InvokeMoveSpeedResetEvent() { OnMoveSpeedReset.Invoke(); }
    // None means back to the entity's own step sound.
    Engine::Event<const Foundation::SoundEffectSO*> OnStepSoundEffectChanged;
    void InvokeStepSoundEffectChangedEvent(const Foundation::SoundEffectSO* soundEffect) {
        OnStepSoundEffectChanged.Invoke(soundEffect);
    }
    Engine::Event<> OnMotionStep;
    void InvokeMotionStepEvent() { OnMotionStep.Invoke(); }
    Engine::Event<Vec3> OnAlignToTarget;
    void InvokeAlignToTargetEvent(Vec3 targetPosition) { OnAlignToTarget.Invoke(targetPosition); }
    Engine::Event<float> OnSprintModeActivated;
    void InvokeSprintModeActivatedEvent(float speed) { OnSprintModeActivated.Invoke(speed); }
    Engine::Event<> OnSprintModeEnded;
    void InvokeSprintModeEndedEvent() { OnSprintModeEnded.Invoke(); }
};

}  // namespace Duskreach::Combat

namespace Duskreach::Engine {
template <>
struct EnumNames<Combat::MotionEventEnum> {
    static constexpr std::string_view names[] = {"OnIdle", "OnVelocityMotion", "OnPositionMotion", "OnPositionReached"};
};
}  // namespace Duskreach::Engine
