/*
 * Sends an enemy after a target for a set time by giving the target's current position to its path
 * finder on each pass. One flag picks the mode: the finder is switched on and told to move, or
 * AbilityMotion is raised and a path is requested. When the time is up the speed is reset, the
 * movement is stopped and completion is called.
 */
#include "enemies/effects/add_path_finding_effect.h"

#include "abilities/ability_data.h"
#include "enemies/effects/effect_support.h"
#include "enemies/enemy_path_finding.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Enemies::Effects {
namespace {

using Finished = Abilities::AbilityEffects::EffectFinished;

Engine::Routine Follow(AddPathFindingEffect self, Engine::Handle<EnemyPathFinding> mover, Engine::ObjectHandle target,
                       Finished finished) {
    float elapsed = 0.f;
    if (self.triggerRunAnimation) {
        mover->TogglePathFinder(true);
        mover->ResetSpeed();
        // Here the speed is changed once up front, 150 being passed as 1.5; the other mode hands
        // the same factor over with each path request.
        mover->ModifyMoveSpeed(self.moveSpeedModifier / 100.f);
    } else {
        mover->AbilityMotion = true;
        mover->ResetSpeed();
    }
    while (elapsed < self.duration) {
        // Tested after each wait and before the mover is used, since the enemy may have died or
        // been destroyed in between.
        if (!mover || !IsAlive(&mover->object())) co_return;
        // Losing the target does not end the step: the time runs on and the mover simply gets no
        // new goal.
        if (target) {
            if (self.triggerRunAnimation)
                mover->MoveTo(target->position());
            else
                mover->PathToPosition(target->position(), self.moveSpeedModifier / 100.f);
        }
        elapsed += Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    if (!mover) co_return;
    if (!self.triggerRunAnimation) mover->AbilityMotion = false;
    mover->ResetSpeed();
    mover->StopMove();
    if (finished) finished();
}

}  // namespace

void AddPathFindingEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Finished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    EnemyPathFinding* mover = user ? user->GetComponent<EnemyPathFinding>() : nullptr;
    if (!mover) {
        Engine::Log::Error("No EnemyPathFinding component found on the enemy");
        if (finished) finished();
        return;
    }
    Engine::Routines::Start(*user, Follow(*this, mover, data->target, std::move(finished)),
                            {.segment = Engine::RoutineSegment::Physics, .killOnDisable = true});
}

void AddPathFindingEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "triggerRunAnimation", triggerRunAnimation);
    ReadMember(data, "duration", duration);
    ReadMember(data, "moveSpeedModifier", moveSpeedModifier);
}

}  // namespace Duskreach::Enemies::Effects
