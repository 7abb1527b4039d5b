// A new account's first visit, through the keys, the mouse and what the screen shows: from the
// town's spawn to the ship captain and into the first floor, a played floor, back to the town,
// the glyph points spent at the glyph master's tree and a dropped piece worn from the bag.
#include "assembly/game_manager.h"
#include "assembly/login_manager.h"
#include "engine/core/random.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "engine/render/camera.h"
#include "foundation/shared/settings.h"
#include "glyphs/glyph_paths_manager.h"
#include "items/inventories_manager.h"
#include "items/inventory_unit.h"
#include "support/screen_reader.h"
#include "support/scripted_player.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace Duskreach::Foundation {
namespace {

bool Click(Testing::TitleFixture& game, std::string_view label) {
    const bool shown = Testing::ClickButton(game.world(), label);
    game.Frames(2);
    return shown;
}

// The names of the gear pieces kept in the bag and the gear storage.
std::multiset<std::string> GearNames() {
    std::multiset<std::string> names;
    Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
    for (const Items::Inventory* inventory : {&inventories.BagInventory(), &inventories.GearInventory()})
        for (int i = 0; i < inventory->slotCount(); ++i)
            if (const auto* unit = dynamic_cast<const Items::InventoryUnit*>(inventory->Peek(i)); unit && unit->IsGear())
                names.insert(unit->DisplayName());
    return names;
}

bool Shows(Testing::TitleFixture& game, std::string_view label, float seconds = 5.f) {
    return game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), label).has_value(); }, seconds);
}

TEST(TownWalkPlayTest, ANewAccountWalksIntoTheTowerAndBackThenSpendsItsGlyphPointsAndWearsADrop) {
    // A seed whose first floor drops gear.
    constexpr std::uint32_t seed = 2;
    Engine::Random::InitState(seed);
    Engine::SharedRandom::Seed(seed);
    Engine::Guid::Seed(seed);
    Testing::TitleFixture game;
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(5);
    const std::multiset<std::string> before = GearNames();
    // Made before the floor is built: it reads the floor as it is laid out.
    std::optional<Testing::ScriptedPlayer> player(std::in_place, game.world());
    ASSERT_TRUE(game.EnterTowerFromTown()) << Testing::ScreenText(game.world());
    GameManager* run = GameManager::Instance();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetCurrentFloor(), 1);

    ASSERT_TRUE(player->PlayUntil([&] { return run->gameState == GameState::LevelCompleted; }, 300.f)) << player->stuckReport();
    player.reset();  // its keys are let go
    // Out of the tower through the settings' quit, the statistics and the results. Escape is
    // refused while the floor's "cleared" message shows.
    bool settings = false;
    for (int tries = 0; tries < 20 && !settings; ++tries) {
        game.Frames(30);
        game.Tap("escape");
        settings = Shows(game, "Quit run", 0.3f);
    }
    ASSERT_TRUE(settings) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Quit run"));
    ASSERT_TRUE(Click(game, "Yes")) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Shows(game, "Continue", 20.f)) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Continue"));
    ASSERT_TRUE(Shows(game, "Skip", 10.f)) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Skip"));
    ASSERT_TRUE(Shows(game, "Return to town", 10.f));
    ASSERT_TRUE(Click(game, "Return to town"));
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(30);

    // The glyph master's porter, the master, and his tree.
    Glyphs::GlyphPathsManager* glyphs = Glyphs::GlyphPathsManager::TryInstance();
    ASSERT_NE(glyphs, nullptr);
    const int points = glyphs->AvailableGlyphPoints();
    ASSERT_GT(points, 0) << "the floor's enemies gave the class a glyph level";
    ASSERT_TRUE(game.WalkTo("Porter_Town_Glyphs", "To the glyph master"));
    game.Tap("e");
    game.Frames(150);
    ASSERT_TRUE(game.WalkTo("Character_GlyphMaster", "Glyph master"));
    game.Tap("e");
    ASSERT_TRUE(Shows(game, "Glyph tree")) << Testing::ScreenText(game.world());
    game.Tap("enter");  // the way to the tree has the focus
    ASSERT_TRUE(game.StepUntil([&] { return Testing::ScreenText(game.world()).find("Available: " + std::to_string(points)) != std::string::npos; }, 3.f))
        << Testing::ScreenText(game.world());
    game.Frames(30);
    game.SkipTourOffer();  // the tree's first opening offers its tour
    for (int spent = 0; spent < points; ++spent) {
        game.Tap("enter");  // the first node of the first path has the focus
        ASSERT_TRUE(Click(game, "Assign")) << Testing::ScreenText(game.world());
    }
    EXPECT_EQ(glyphs->AvailableGlyphPoints(), 0);
    EXPECT_NE(Testing::ScreenText(game.world()).find("Available: 0"), std::string::npos);
    game.Tap("escape");
    game.Frames(30);

    // Back to the square and on to the warehouse, where the drop waits in the bag.
    ASSERT_TRUE(game.WalkTo("Porter_Glyphs_Town", "To the town square"));
    game.Tap("e");
    game.Frames(150);
    ASSERT_TRUE(game.WalkTo("Porter_Town_Warehouse", "To the warehouse"));
    game.Tap("e");
    game.Frames(150);
    ASSERT_TRUE(game.WalkTo("Character_WarehouseManager", "Warehouse keeper"));
    game.Tap("e");
    // The dropped gear is drawn by its name.
    std::string drop;
    std::multiset<std::string> after = GearNames();
    for (const std::string& name : before)
        if (auto it = after.find(name); it != after.end()) after.erase(it);
    if (!after.empty()) drop = *after.begin();
    ASSERT_FALSE(drop.empty()) << "the floor dropped a gear piece the town keeps";
    ASSERT_TRUE(Shows(game, drop, 3.f)) << Testing::ScreenText(game.world());
    ASSERT_TRUE(Click(game, drop));
    ASSERT_TRUE(Click(game, "Equip")) << Testing::ScreenText(game.world());
    EXPECT_NE(Testing::ScreenText(game.world()).find(": " + drop), std::string::npos) << Testing::ScreenText(game.world());
}

}  // namespace
}  // namespace Duskreach::Foundation

namespace Duskreach::Foundation {
namespace {

// Without a joystick in the town, a tap on the ground walks there: a finger on the drawn ship
// captain brings his prompt, and a tap on the prompt opens his floors.
TEST(TownWalkPlayTest, ATapOnTheGroundWalksThereAndATapOnThePromptUsesIt) {
    Testing::TitleFixture game;
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);
    game.SkipTourOffer();
    Engine::ScriptedInputDevice finger(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Touchscreen, "Finger");
    const Engine::Object* captain = game.world().Find("Character_ShipCaptain");
    ASSERT_TRUE(captain && Engine::Camera::main());
    const Engine::Vec2 at = Engine::Camera::main()->WorldToScreenPoint(captain->position().xy());
    finger.TouchDown(0, at);
    game.Frames(2);
    finger.TouchUp(0, at);
    ASSERT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), "E: Ship captain").has_value(); }, 10.f))
        << Testing::ScreenText(game.world());
    ASSERT_TRUE(Testing::ClickButton(game.world(), "E: Ship captain"));
    EXPECT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(game.world(), "Floor 1").has_value(); }, 3.f));
}

}  // namespace
}  // namespace Duskreach::Foundation
