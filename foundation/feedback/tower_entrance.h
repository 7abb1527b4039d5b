#pragma once
// The way from the town into the tower while the town has nothing else: a button (and Return
// on a keyboard) that announces the scene change, shows the "ToTower" loading picture, waits
// for the language tables, and loads the run scene. Leaving the game in the town saves.
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/core/component.h"
#include "engine/flow/routine.h"

#include <functional>

namespace Duskreach::Engine {
struct Sprite;
}

namespace Duskreach::Foundation {

class TowerEntrance : public Engine::Component {
public:
    Engine::Handle<Engine::Button> enterButton;
    Engine::Handle<Engine::Image> loadingScreen;
    // Set by the scene: what the button does first (asking the player to confirm); without it the
    // button enters at once. And what the town does with the bag just before it saves and goes.
    std::function<void()> askToEnter;
    std::function<void()> storeBag;

    // The button: asks first when the scene gave a question.
    void EnterButton();
    // Announces "EnterTower", stores the bag, saves and loads the run; once.
    void EnterTower();
    bool entering() const { return entering_; }

    // The town keeps what happened in it when the game is left or put away.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

protected:
    void OnStart() override;

private:
    Engine::Routine EnterRoutine();
    bool entering_ = false;
};

// The bare town's screen: its name, the way into the tower and the loading picture.
TowerEntrance& BuildTownEntrance(Engine::Object& root);

}  // namespace Duskreach::Foundation
