/*
 * Locks onto the player without any input. The order matters: the target and point are written
 * first, then announced to the user's combat events, and finished runs last, when the data is
 * complete.
 */
#include "abilities/targeting/player_targeting.h"

#include "abilities/ability_data.h"
#include "abilities/ability_player.h"
#include "combat/combat_events.h"
#include "engine/core/object.h"

namespace Duskreach::Abilities::Targeting {

void PlayerTargeting::ReadFields(const Engine::Json& data) {
    TargetingStrategy::ReadFields(data);
    Engine::JsonDetail::ReadMember(data, "rangedTarget", rangedTarget);
}

void PlayerTargeting::StartTargeting(const std::shared_ptr<AbilityData>& data, Player::SkillAction,
                                     TargetingFinished finished) {
    // Without a player (between rooms, after the run) the aim stays where it was.
    if (const IAbilityPlayer* player = FindAbilityPlayer()) {
        data->target = &player->AbilityPlayerObject();
        data->targetPoint = rangedTarget ? player->RangedTargetPoint() : player->AbilityPlayerObject().position();
    }
    // The event is raised even when no player was found and then carries the point the data
    // already held. A user without combat events skips it.
    if (Combat::CombatEvents* hub = data->UserCombatEvents()) hub->InvokeAbilityTargetAquiredEvent(data->targetPoint, true);
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::Targeting
