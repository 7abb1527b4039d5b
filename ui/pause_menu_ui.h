#pragma once
// The pause panel: music and sound volume, the frame rate, the revives left in a run, and the
// ways on (resume, the full settings, quit). The player's pause command (Escape, the gamepad's
// Start) opens and closes it; while it is shown the game's clock eases to a standstill, and back
// when it closes. The easing runs on unscaled time: on the game's own clock it would slow itself
// and never quite stop, nor ever start again.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"

#include <functional>

namespace Duskreach::Engine {
class Button;
class Slider;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::UI {

class PauseMenuUI : public Engine::Component {
public:
    static constexpr float kEaseSeconds = 0.5f;
    static constexpr int kFpsStep = 30;

    Engine::ObjectHandle panel;
    Engine::Handle<Engine::Text> musicLevelText, soundsLevelText, fpsText, revivesText;
    Engine::Handle<Engine::Slider> musicSlider, soundsSlider, fpsSlider;
    Engine::Handle<Engine::Button> resumeButton;
    // Where the quit button leads; set by the scene.
    std::function<void()> quit;

    void Open();
    void Resume();
    bool shown() const;
    // A pause panel of the scene is shown.
    static bool AnyShown();

    void ChangeMusicVolume();
    void ChangeSoundVolume();
    void ChangeGameFps();
    // Opens the settings window over the panel.
    void OpenSettings();
    // The clock runs again at once: the next scene must not start frozen.
    void LoadMainMenu();

    // The stored frame rate as slider steps of 30 (the platform default, -1, is step 0), and back.
    static int FpsStepOf(int storedFps);
    static int FpsOfStep(int step);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Ease(float to, bool easeIn);
    void Initialize();
    Engine::RoutineHandle easing_;
    bool paused_ = false;
};

// The panel under root, hidden, with the corner button that opens it.
PauseMenuUI& BuildPauseMenu(Engine::Object& root);

}  // namespace Duskreach::UI
