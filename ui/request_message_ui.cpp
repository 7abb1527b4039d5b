/*
 * Puts a message into the request window and makes its two buttons interactable again, skipping
 * any widget whose handle yields nothing.
 */
#include "ui/request_message_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/text.h"

namespace Duskreach::UI {

void RequestMessageUI::SetMessage(const std::string& message) {
    if (Engine::Button* button = confirmButton.get()) button->SetInteractable(true);
    if (Engine::Button* button = noFeesButton.get()) button->SetInteractable(true);
    if (Engine::Text* text = messageText.get()) text->SetText(message);
}

}  // namespace Duskreach::UI
