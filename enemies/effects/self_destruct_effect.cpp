/*
 * Starts a routine that puts the user's EnemyAI into its death state a frame later, and reports
 * completion straight away, even when there is no brain to kill.
 */
#include "enemies/effects/self_destruct_effect.h"

#include "abilities/ability_data.h"
#include "enemies/enemy_ai.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Enemies::Effects {
namespace {

// Holds the brain by handle because it may be gone by the next frame, in which case nothing
// happens.
Engine::Routine SelfDestruct(Engine::Handle<EnemyAI> brain) {
    co_await Engine::NextFrame();
    if (brain) brain->EnterDeathState(true);
}

}  // namespace

void SelfDestructEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                     Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    if (EnemyAI* brain = user ? user->GetComponent<EnemyAI>() : nullptr) Engine::Routines::Start(*user, SelfDestruct(brain));
    if (finished) finished();
}

}  // namespace Duskreach::Enemies::Effects
