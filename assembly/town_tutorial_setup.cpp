/*
 * Creates the guided-tour component under root and fills in its layout, camera, points and loaned
 * items. It also gives the tour callbacks that find a point's target and that read and store the
 * done flag on the player's account. A missing camera, points asset or item doesn't stop the
 * setup.
 */
#include "assembly/town_tutorial_setup.h"

#include "assembly/player_account_manager.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "items/equipable_gear.h"
#include "items/items.h"
#include "items/soul_binder.h"
#include "player/camera_target.h"
#include "ui/tour_layout.h"
#include "ui/town_scene_tutorial.h"

#include <string>

namespace Duskreach::Foundation {

namespace {

// The loan of the soul-binder tour.
constexpr const char* kTutorialGear = "LeatherArmor";
constexpr const char* kTutorialBinder = "SoulBinderCommon";

}  // namespace

void BuildTownTutorial(Engine::Object& root) {
    Engine::World& world = root.world();
    UI::TownSceneTutorial& tour = world.CreateObject("TownSceneTutorial", &root).AddComponent<UI::TownSceneTutorial>();
    UI::BuildTourLayout(world, "TownSceneTutorial", tour, tour.offer);
    if (tour.backgroundCanvGr) tour.backgroundCanvGr->object().root().SetParent(&tour.object(), false);
    if (Cameras::CameraTarget* camera = world.FindObjectOfType<Cameras::CameraTarget>()) tour.cameraTarget = camera;
    if (auto data = Engine::Assets::Load(UI::TownSceneTutorial::kAssetAddress).As<UI::TownTourPointsData>())
        tour.points = *data;
    else
        Engine::Log::Error("The town tutorial's points ({}) could not be read; the tours show no points.",
                           UI::TownSceneTutorial::kAssetAddress);
    // A null item, or one of another type, leaves the pointer null.
    tour.tutorialGear = std::dynamic_pointer_cast<const Items::EquipableGear>(Items::Items::TryGetItem(kTutorialGear));
    tour.tutorialSoulbinder = std::dynamic_pointer_cast<const Items::SoulBinder>(Items::Items::TryGetItem(kTutorialBinder));
    Engine::World* w = &world;
    // Names are looked up at each call, so objects made after this setup can be found too.
    tour.resolveTarget = [w](std::string_view key) -> Engine::Object* {
        for (const std::string& name : {"Character_" + std::string(key), "Open" + std::string(key), std::string(key)})
            if (Engine::Object* found = w->Find(name)) return found;
        return nullptr;
    };
    tour.townTutorialDone = [] {
        // Without an account the tutorial counts as done, and the setter below stores nothing.
        const PlayerAccountManager* account = PlayerAccountManager::TryInstance();
        return !account || account->TownTutorialDone;
    };
    tour.setTownTutorialDone = [] {
        if (PlayerAccountManager* account = PlayerAccountManager::TryInstance()) account->TownTutorialDone = true;
    };
}

}  // namespace Duskreach::Foundation
