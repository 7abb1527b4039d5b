/*
 * Broadcasts the amount its caller passes in, then shows it as feedback text through the
 * character's event hub.
 */
#include "items/pickups/rozuvov_pickup.h"

#include "combat/combat_events.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"

#include <string>

namespace Duskreach::Items {

void RozuvovPickup::ActivatePickupEffect(Engine::Object& picker, int, int rozuvov) const {
    Player::Character* character = PickerCharacter(picker);
    if (!character) return;
    Foundation::GameStaticEvents::InvokeRozuvovPickedEvent(rozuvov);
    // The hub is optional: without it the amount is still announced and only the text is left out.
    if (Combat::CombatEvents* hub = character->combatEvents.get())
        hub->InvokeSpawnFeedbackTextEvent("+" + std::to_string(rozuvov) + " Rozuvov");
}

}  // namespace Duskreach::Items
