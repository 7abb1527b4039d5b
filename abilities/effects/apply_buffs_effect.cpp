/*
 * Activates the step's merged buff parameters on a living player and announces their end after the
 * buff duration. StartEffect refreshes the parameters, applies them and leaves the timed
 * announcement to AnnounceEnd on the user's object, so completion does not wait for the buffs to
 * run out.
 */
#include "abilities/effects/apply_buffs_effect.h"

#include "abilities/ability_data.h"
#include "combat/character_events.h"
#include "combat/health.h"
#include "combat/player_entity.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Abilities::AbilityEffects {

namespace {

Engine::Routine AnnounceEnd(float seconds, Player::SkillAction skill, Engine::Handle<Player::CharacterEvents> events) {
    co_await Engine::WaitSeconds(seconds);
    // The hub is held by handle because it may disappear during the wait; the announcement is then
    // dropped.
    if (events) events->InvokeBuffsEndedEvent(skill);
}

}  // namespace

void ApplyBuffsEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    // Comes before both uses of the merged parameters, so the effects and their duration come from
    // the same state.
    Refresh();
    Engine::Object* user = data ? data->GetUser() : nullptr;
    Combat::PlayerEntity* player = user ? user->GetComponent<Combat::PlayerEntity>() : nullptr;
    if (!player) {
        Engine::Log::Error("Character component not found on user");
    } else if (const Combat::Health* health = player->health.get(); health && !health->IsDead()) {
        mergedParameters_.ActivateEffects(player);
        Engine::Routines::Start(*user, AnnounceEnd(mergedParameters_.buffDuration, skill, player->characterEvents));
    }
    if (finished) finished();
}

void ApplyBuffsEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "parameters", parameters);
    ReadMember(data, "skill", skill);
    ReadMember(data, "upgradeable", upgradeable);
    // Done last, once the new parameters have been read.
    ResetRuntimeCopy();
}

}  // namespace Duskreach::Abilities::AbilityEffects
