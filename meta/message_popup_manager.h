#pragma once
// The persistent message popup: shows the messages of the kind PopupMessage, which the HUD's
// message windows skip, whatever scene is loaded (the load-failure notices, say). One
// instance for the whole process, on an overlay canvas of its own.
#include "engine/canvas/canvas.h"
#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "engine/save/persistent_singleton.h"
#include "foundation/shared/request_type.h"

#include <string>

namespace Duskreach::Meta {

class MessagePopupManager : public Engine::PersistentSingleton<MessagePopupManager> {
public:
    static constexpr const char* kObjectName = "MessagePopupManager";
    static constexpr float kFadeSeconds = 0.25f;

    Engine::Handle<Engine::CanvasGroup> messageCanvGr;
    Engine::Handle<Engine::Text> messageText;
    Engine::Handle<Engine::Button> closeButton;

    void OnRequestMessageHandler(RequestType type, const std::string& message);
    void PopupMessage(const std::string& message);
    void CloseMessage();
    bool isShowing() const;

protected:
    void OnInstanceCreate() override;
    void OnEnable() override;

private:
    Engine::Routine FadeOutCanvasGroup(Engine::Handle<Engine::CanvasGroup> group, float seconds);
    void Build();

    Engine::RoutineHandle fade_;
};

}  // namespace Duskreach::Meta
