/*
 * Turns an ability step into one position motion event on the user, aimed at the goal its brain
 * supplies.
 */
#include "enemies/contact/add_motion_event.h"

#include "abilities/ability_data.h"
#include "combat/motion_events.h"
#include "enemies/enemy_ai.h"
#include "engine/core/object.h"

namespace Duskreach::Enemies::Contact {

void AddMotionEvent::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                 Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    // The default, OnIdle, falls through, so the data has to name the position motion for the
    // enemy to move.
    if (user && motionEvent == MotionEventEnum::OnPositionMotion) {
        const EnemyAI* brain = user->GetComponent<EnemyAI>();
        if (auto* hub = user->GetComponent<Combat::MotionEvents>(); hub && brain)
            hub->InvokePositionMotionEvent(brain->GetChaseOffsetPosition(), user->position(), 1.f);
    }
    // Called even without a user, brain or hub, so the ability is not left waiting.
    if (finished) finished();
}

void AddMotionEvent::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "motionEvent", motionEvent);
}

}  // namespace Duskreach::Enemies::Contact
