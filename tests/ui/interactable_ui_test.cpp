/*
 * Checks the interact button and the floor teleporter, each built by its layout function in a
 * small world. An interaction event hands the button a target and shows it; a use then locks it
 * until a hide event reports the screen closed. The teleporter turns the best floor reached into a
 * number of open buttons and passes the chosen floor to a callback.
 */
#include "ui/interactable_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/i_interactable.h"
#include "ui/floor_teleporter.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;

// A target that counts its uses and announces a screen on each one, which is what puts the button
// into its waiting state.
struct OpensAScreen : IInteractable {
    int uses = 0;
    void Interact() override {
        ++uses;
        GameStaticEvents::InvokeShowHUD(HudCategory::Inventory);
    }
    std::string GetInteractableSprite() const override { return "Warehouse keeper"; }
};

TEST(InteractableUITest, OnePressOpensOneScreenAndTheButtonWorksAgainOnceItClosed) {
    Engine::World world;
    Engine::Object& root = world.CreateObject("Root");
    InteractableUI& ui = BuildInteractableUI(root);
    world.Step(0.02f);
    auto* group = ui.interactButton->object().GetComponent<Engine::CanvasGroup>();
    EXPECT_FALSE(ui.shown());
    EXPECT_EQ(group->alpha, 0.f);

    OpensAScreen keeper;
    GameStaticEvents::InvokeInteractionEvent(Foundation::NPCType::WarehouseManager, &keeper);
    EXPECT_EQ(group->alpha, 1.f);
    // One press comes through the click and the other through a direct call. Both share the same
    // lock, so the second is dropped.
    ui.interactButton->onClick.Invoke();
    ui.Interact();
    EXPECT_EQ(keeper.uses, 1) << "the second press finds the button waiting for the screen";
    GameStaticEvents::InvokeHideHUD(HudCategory::Inventory);
    ui.Interact();
    EXPECT_EQ(keeper.uses, 2);

    GameStaticEvents::InvokeInteractionEvent(Foundation::NPCType::None, nullptr);
    EXPECT_FALSE(ui.shown());
    EXPECT_EQ(group->alpha, 0.f);
    // The second use left the button waiting. Ending that wait first means the next call is
    // refused for want of a target and not because of the lock.
    GameStaticEvents::InvokeHideHUD(HudCategory::Inventory);
    ui.Interact();
    EXPECT_EQ(keeper.uses, 2) << "out of range nothing is used";
}

TEST(FloorTeleporterTest, TheBestFloorReachedOpensTheButtonsOfItsTens) {
    // One button for each ten floors reached, plus the first, up to the nine that exist: 37 / 10 +
    // 1 = 4, and 200 would give 21 but is held at 9.
    for (const auto& [top, open] : {std::pair{0, 1}, {9, 1}, {10, 2}, {37, 4}, {79, 8}, {80, 9}, {200, 9}})
        EXPECT_EQ(FloorTeleporter::OpenButtons(top, 9), open) << "top floor " << top;
    Engine::World world;
    Engine::Object& root = world.CreateObject("Root");
    std::vector<int> asked;
    FloorTeleporter& screen = BuildFloorTeleporter(root, {0, 9, 19}, [&](int f) { asked.push_back(f); });
    // Set before Show, where the buttons are opened. Top floor 12 gives 12 / 10 + 1 = 2 open
    // buttons, so the third stays shut.
    screen.topFloor = [] { return 12; };
    world.Step(0.02f);
    screen.Show();
    EXPECT_TRUE(screen.floors[1]->IsInteractable());
    EXPECT_FALSE(screen.floors[2]->IsInteractable());
    screen.floors[1]->onClick.Invoke();
    // The callback receives the button's floor, 9, and not its index, 1.
    EXPECT_EQ(asked, std::vector<int>{9});
}

}  // namespace
}  // namespace Duskreach::UI
