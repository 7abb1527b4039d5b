/*
 * Starts a routine that sleeps for the delay and then raises the global feedback event. The
 * activation's data plays no part in it.
 */
#include "abilities/effects/add_feedback_effect.h"

#include "abilities/ability_data.h"
#include "engine/flow/routine.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Abilities::AbilityEffects {

namespace {

// Both values are parameters by value, so the routine keeps its own copies and does not read the
// step after the wait.
Engine::Routine Announce(Foundation::FeedbackEffectType type, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    Foundation::GameStaticEvents::InvokeFeedbackEffectActivatedEvent(type);
}

}  // namespace

void AddFeedbackEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "effectType", effectType);
    ReadMember(data, "delay", delay);
}

void AddFeedbackEffect::StartEffect(const std::shared_ptr<AbilityData>& /*data*/, EffectFinished finished) {
    Engine::Routines::Start(Announce(effectType, delay));
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects
