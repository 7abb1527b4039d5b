#pragma once
// The scene's HUD switcher: opens the screens of a group on GameStaticEvents::OnShowHUD and fades
// the commands layer out while one is open, and hosts the request windows that any part of the
// game opens with GameStaticEvents::InvokeRequestMessageEvent. It never counts open screens:
// any close announcement brings the commands layer back. PopupMessage requests belong to the
// persistent message popup and are left alone.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/hud_category.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/singleton.h"
#include "ui/request_message_ui.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class CanvasGroup;
}

namespace Duskreach::UI {

class IHUDisplayable;

class HUDisplayManager : public Foundation::Singleton<HUDisplayManager> {
public:
    static constexpr float kFadeSeconds = 0.2f;

    // The candidate screens are collected when the switcher is created, so they come with it.
    explicit HUDisplayManager(std::vector<Engine::ObjectHandle> screens = {}) : hudElements(std::move(screens)) {}

    // Designer data: the candidate screens, the commands layer, the messages layer and every
    // request window of the scene.
    std::vector<Engine::ObjectHandle> hudElements;
    Engine::Handle<Engine::CanvasGroup> commandsCanvasGroup;
    Engine::Handle<Engine::CanvasGroup> messagesCanvasGroup;
    std::vector<Engine::Handle<RequestMessageUI>> requestMessages;

    void ShowHUD(HudCategory category);
    void ShowCommandsHUD(HudCategory category);
    void GameStaticEvents_OnRequestMessageEvent(Meta::RequestType type, const std::string& message);
    void ResetMessageWindows();
    // Bound to the close and cancel buttons of the request windows.
    void CloseMessages();

    // The request layer shows at least one window and takes input.
    bool MessagesOpen() const;
    // Screens collected at creation.
    std::size_t ScreenCount() const { return _hudDisplayables.size(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void InitializeHUDs();
    IHUDisplayable* Screen(std::size_t index) const;
    static Engine::Routine FadeOutMessages(Engine::Handle<HUDisplayManager> self);
    void FadeCommands(float alpha);

    std::vector<Engine::ObjectHandle> _hudDisplayables;
    Engine::RoutineHandle messagesFade_;
    Engine::RoutineHandle commandsFade_;
};

}  // namespace Duskreach::UI
