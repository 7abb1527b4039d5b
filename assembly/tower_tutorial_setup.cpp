/*
 * Creates the run scene's tour object, builds its widgets and connects it to the camera, the
 * designer's points, the scene's objects and the account. The tour reaches the character and the
 * account only through callbacks, which look them up at each call, so neither has to exist when
 * the tour is built.
 */
#include "assembly/tower_tutorial_setup.h"

#include "assembly/player_account_manager.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"
#include "player/camera_target.h"
#include "player/character.h"
#include "ui/game_scene_tutorial.h"
#include "ui/tour_layout.h"

namespace Duskreach::Foundation {

void BuildTowerTutorial(Engine::Object& root, Cameras::CameraTarget& camera) {
    Engine::World& world = root.world();
    UI::GameSceneTutorial& tour = world.CreateObject("GameSceneTutorial", &root).AddComponent<UI::GameSceneTutorial>();
    UI::BuildTourLayout(world, "GameSceneTutorial", tour, tour.offer);
    // The widgets go with the tour.
    if (tour.backgroundCanvGr) tour.backgroundCanvGr->object().root().SetParent(&tour.object(), false);
    tour.cameraTarget = &camera;
    if (auto data = Engine::Assets::Load(UI::GameSceneTutorial::kAssetAddress).As<UI::TourPointsData>())
        tour.tutorialPointsOfInterests = data->points;
    else
        Engine::Log::Error("The tower tutorial's points ({}) could not be read; the tour shows no points.",
                           UI::GameSceneTutorial::kAssetAddress);
    // "Player" is the character; any other key names an object of the scene.
    Engine::World* w = &world;
    // May return null, when there is no character yet or no object of that name.
    tour.resolveTarget = [w](std::string_view key) -> Engine::Object* {
        if (key == "Player") {
            Player::Character* character = Utils::Character();
            return character ? &character->object() : nullptr;
        }
        return w->Find(key);
    };
    // Without an account the tutorial counts as done.
    tour.towerTutorialDone = [] {
        const PlayerAccountManager* account = PlayerAccountManager::TryInstance();
        return !account || account->TowerTutorialDone;
    };
    // Changes only the flag in the account; saving it is left to others.
    tour.setTowerTutorialDone = [] {
        if (PlayerAccountManager* account = PlayerAccountManager::TryInstance()) account->TowerTutorialDone = true;
    };
}

}  // namespace Duskreach::Foundation
