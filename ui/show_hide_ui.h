#pragma once
// A simple screen: one window object, shown and hidden at once or with a 0.2 s fade on unscaled
// time (so it works while the game is paused).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "ui/i_hud_displayable.h"

namespace Duskreach::Engine {
class CanvasGroup;
}

namespace Duskreach::UI {

class ShowHideUI : public Engine::Component, public IHUDisplayable {
public:
    static constexpr float kFadeSeconds = 0.2f;

    HudCategory hudCategory = HudCategory::None;
    Engine::ObjectHandle toggleWindow;
    bool startActive = false;
    bool fadeWindow = true;

    void Show() override;
    // Announces the close once the window is gone: at once without fading, after the fade with it.
    void Hide() override;
    void Toggle();
    HudCategory GetCategory() const override { return hudCategory; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static Engine::Routine FadeOut(Engine::Handle<ShowHideUI> self);
    void FindCanvasGroup();
    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    Engine::RoutineHandle fade_;
};

}  // namespace Duskreach::UI
