/*
 * Using the item raises an event on the current character with the element and its duration;
 * listeners to that event do the actual infusing.
 */
#include "items/element_infuse.h"

#include "combat/character_events.h"
#include "combat/utils.h"
#include "engine/assets/designer_field.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::Items {

// True comes back even when there is no character or no event object to raise the event on.
bool ElementInfuse::Use() {
    Player::Character* character = Foundation::Utils::Character();
    if (character)
        if (const Player::CharacterEvents* events = character->characterEvents.get())
            events->InvokeElementInfusedEvent(Combat::Utils::GetElement(elementToInfuse), infuseDuration);
    return true;
}

void ElementInfuse::ReadFields(const Engine::Json& data) {
    ActionItem::ReadFields(data);
    elementToInfuse = Engine::DesignerField(data, "elementToInfuse", elementToInfuse);
    infuseDuration = Engine::DesignerField(data, "infuseDuration", infuseDuration);
}

}  // namespace Duskreach::Items
