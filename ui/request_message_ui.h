#pragma once
// One request window, bound to one request kind: the message, and optionally a button that
// carries the request out and one that waives its fee. Its close button is bound to the HUD
// switcher's CloseMessages.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/request_type.h"

#include <string>

namespace Duskreach::Engine {
class Button;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::UI {

class RequestMessageUI : public Engine::Component {
public:
    Engine::Handle<Engine::Text> messageText;
    Engine::Handle<Engine::Button> confirmButton;
    Engine::Handle<Engine::Button> noFeesButton;
    Meta::RequestType requestType = Meta::RequestType::GenericMessage;

    // The buttons take presses again, and the text shows the message.
    void SetMessage(const std::string& message);
};

}  // namespace Duskreach::UI
