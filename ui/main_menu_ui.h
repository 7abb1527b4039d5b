#pragma once
// A plain title menu: the store is loaded when it starts and saved when the game quits; "Play"
// saves, plays the run's start sound and loads the game scene behind a loading screen whose bar
// follows the load. Nothing in the game builds it: the title scene is the real way in.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"

#include <string>

namespace Duskreach::Engine {
class Slider;
}

namespace Duskreach::UI {

class MainMenuUI : public Engine::Component {
public:
    static constexpr float kLoadingDelay = 0.5f;
    // A load reports 0.9 once the scene is ready.
    static constexpr float kReadyProgress = 0.9f;

    Engine::ObjectHandle loadingScreen;
    Engine::Handle<Engine::Slider> loadingBar;
    std::string gameScene = "MainGameScene";

    void PlayGame();

protected:
    void OnStart() override;
    void OnApplicationQuit() override;

private:
    static Engine::Routine LoadGame(Engine::Handle<MainMenuUI> self);
};

// The pieces of a high-score table and of a player preview, kept for a scene that may show them.
struct ScorePrefab : Engine::Component {
    Engine::ObjectHandle rankTMP, nameTMP, levelTMP, scoreTMP;
};

struct DisplayHighScoreUI : Engine::Component {
    Engine::ObjectHandle contentAnchorTransform;
    void DisplayScores() {}
};

struct PlayerSelectionUI : Engine::Component {
    Engine::ObjectHandle handSprite, handWithoutWeaponSprite, weaponSprite, animator;
};

}  // namespace Duskreach::UI
