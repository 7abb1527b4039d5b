/*
 * Turns the activation's aimed point into one velocity event on the player's motion hub. A missing
 * object, player component or hub skips the event, while the completion callback still runs.
 */
#include "abilities/effects/add_dash_effect.h"

#include "abilities/ability_data.h"
#include "combat/motion_events.h"
#include "combat/player_entity.h"
#include "engine/core/object.h"
#include "foundation/shared/current_character.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddDashEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    // The run's player; outside a run scene the user, when it is the player.
    Engine::Object* object = Foundation::FindCurrentCharacter().object;
    if (!object) object = data->GetUser();
    Combat::PlayerEntity* player = object ? object->GetComponent<Combat::PlayerEntity>() : nullptr;
    // Only x and y count: an aim 3 to the right and 4 above the object sends (3, 4).
    if (Combat::MotionEvents* motion = player ? player->motionEvents.get() : nullptr)
        motion->InvokeVelocityMotionEvent((data->targetPoint - object->position()).xy(), player->ControlMoveSpeed());
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects
