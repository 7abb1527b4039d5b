// The town's character selection as a player works it: opened from the guild receptionist, a class
// unlocked with the Rozuvov a store holds, another refused for too little, and the whole screen
// driven by a gamepad.
#include "assembly/login_manager.h"
#include "assembly/player_account_data.h"
#include "engine/input/scripted_input_device.h"
#include "engine/save/save_store.h"
#include "meta/rozuvov_currency.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"
#include "ui/ui_commands_manager.h"
#include "ui/ui_sound_effect_player.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Duskreach::Foundation {
namespace {

using Testing::ClickButton;
using Testing::FindVisibleButton;
using Testing::ScreenText;
using Testing::VisibleButtons;

void WriteBalance(const Testing::TitleFixture& game, int rozuvov) {
    ASSERT_TRUE(game.WriteAccount(Testing::TitleFixture::ReturningAccount(), {{"TestPlayerID_Rozuvov", std::to_string(rozuvov)}}));
}

void ToTown(Testing::TitleFixture& game) {
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);
    game.SkipTourOffer();  // the first visit offers the town's tour: Escape skips it
    game.Frames(20);
}

// Through the guild hall's porter to the receptionist; E opens her screen.
bool ToReceptionist(Testing::TitleFixture& game) {
    return game.WalkToCharacter("GuildReceptionist", "Guild receptionist", "Porter_Town_Guild", "To the guild hall");
}

bool OpenCharacters(Testing::TitleFixture& game) {
    if (!ToReceptionist(game)) return false;
    game.Tap("e");
    game.Frames(20);
    return true;
}

bool Shown(Testing::TitleFixture& game, std::string_view label) { return FindVisibleButton(game.world(), label).has_value(); }

bool Click(Testing::TitleFixture& game, std::string_view label) {
    if (!game.StepUntil([&] { return Shown(game, label); }, 3.f)) return false;
    const bool clicked = ClickButton(game.world(), label);
    game.Frames(20);
    return clicked;
}

// The class names of the cards, left to right, and whether each shows the unlocked badge.
std::vector<std::pair<std::string, bool>> Cards(Testing::TitleFixture& game) {
    std::vector<Testing::SeenButton> cards;
    for (const Testing::SeenButton& b : VisibleButtons(game.world()))
        if (b.label.find("Offense") != std::string::npos) cards.push_back(b);
    std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.centre.x < b.centre.x; });
    std::vector<std::pair<std::string, bool>> seen;
    for (const auto& c : cards) seen.emplace_back(c.label.substr(0, c.label.find(' ')), c.label.find("Unlocked") != std::string::npos);
    return seen;
}

TEST(CharacterSelectionPlayTest, AClassIsUnlockedForItsPriceAndACostlierOneIsRefused) {
    Testing::TitleFixture game;
    WriteBalance(game, 2000);
    ToTown(game);
    ASSERT_TRUE(OpenCharacters(game)) << ScreenText(game.world());
    ASSERT_EQ(Cards(game).size(), 6u) << ScreenText(game.world());
    EXPECT_EQ(Cards(game).front(), std::make_pair(std::string("Ranger"), false));
    EXPECT_EQ(Cards(game).back(), std::make_pair(std::string("Warrior"), true));

    // The first Unlock is the ranger's, for 1,500.
    ASSERT_TRUE(Click(game, "Unlock"));
    EXPECT_NE(ScreenText(game.world()).find("Unlock Ranger?\nCost: 1,500 Rozuvov"), std::string::npos) << ScreenText(game.world());
    ASSERT_TRUE(Click(game, "Yes"));
    EXPECT_NE(ScreenText(game.world()).find("has been unlocked!"), std::string::npos) << ScreenText(game.world());
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 500);
    ASSERT_TRUE(Click(game, "Close"));
    EXPECT_EQ(Cards(game).back(), std::make_pair(std::string("Ranger"), true)) << "behind the locked cards";
    EXPECT_EQ(Cards(game).front().first, "Mage");

    // The mage costs 2,500: refused, nothing spent.
    ASSERT_TRUE(Click(game, "Unlock"));
    ASSERT_TRUE(Click(game, "Yes"));
    EXPECT_NE(ScreenText(game.world()).find("Not enough Rozuvov to unlock\nMage"), std::string::npos) << ScreenText(game.world());
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 500);
    ASSERT_TRUE(Click(game, "Close"));
    EXPECT_EQ(Cards(game).front(), std::make_pair(std::string("Mage"), false));

    // The unlock and the payment are kept together across a quit.
    game.Restart();
    ToTown(game);
    ASSERT_TRUE(OpenCharacters(game)) << ScreenText(game.world());
    EXPECT_EQ(Cards(game).back(), std::make_pair(std::string("Ranger"), true)) << ScreenText(game.world());
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 500);
}

TEST(CharacterSelectionPlayTest, AGamepadOpensTheScreenItsDetailsAndStepsBackOut) {
    Testing::TitleFixture game;
    WriteBalance(game, 0);
    ToTown(game);
    Engine::ScriptedInputDevice pad(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Gamepad, "Pad");
    auto press = [&](const char* control) {
        pad.Press(control);
        game.Frames(2);
        pad.Release(control);
        game.Frames(20);
    };
    game.Frames(1);
    // The scenes made the router and the sound player; the router took the gamepad.
    ASSERT_NE(UI::UICommandsManager::TryInstance(), nullptr);
    EXPECT_TRUE(UI::UICommandsManager::TryInstance()->controllerActive());
    EXPECT_NE(UI::UISoundEffectPlayer::Instance(), nullptr);
    // Walked to the receptionist; the gamepad's west button talks to her.
    ASSERT_TRUE(ToReceptionist(game));
    press("buttonWest");
    ASSERT_TRUE(game.StepUntil([&] { return Cards(game).size() == 6u; }, 3.f)) << ScreenText(game.world());
    // The focus starts on the first card; south opens its details.
    press("buttonSouth");
    ASSERT_TRUE(game.StepUntil([&] { return Shown(game, "Back") && Shown(game, "Skill A"); }, 3.f)) << ScreenText(game.world());
    game.Frames(60);
    EXPECT_NE(ScreenText(game.world()).find("Ranger Combo attack"), std::string::npos) << ScreenText(game.world());
    // The shoulders step through the classes in the cards' order, round the ends.
    const std::pair<const char*, const char*> steps[] = {
        {"rightShoulder", "Mage Combo attack"}, {"leftShoulder", "Ranger Combo attack"}, {"leftShoulder", "Warrior Combo attack"}};
    for (const auto& [shoulder, shown] : steps) {
        press(shoulder);
        EXPECT_NE(ScreenText(game.world()).find(shown), std::string::npos) << shoulder << "\n" << ScreenText(game.world());
    }
    press("buttonEast");
    ASSERT_TRUE(game.StepUntil([&] { return Cards(game).size() == 6u; }, 3.f)) << ScreenText(game.world());
    press("buttonEast");
    EXPECT_TRUE(game.StepUntil([&] { return Cards(game).empty(); }, 3.f)) << ScreenText(game.world());
    EXPECT_EQ(UI::UICommandsManager::TryInstance()->stackSize(), 0u) << "the closed screen left the router";
}

// With the command router live beside the focus navigation, the gamepad still opens each town
// screen from its character and closes it again.
TEST(CharacterSelectionPlayTest, EachTownScreenOpensFromItsCharacterAndClosesWithEast) {
    struct Row {
        const char *key, *prompt, *porter, *porterPrompt;
        const char* shows;  // a button only that screen has
    };
    const Row rows[] = {{"WarehouseManager", "Warehouse keeper", "Porter_Town_Warehouse", "To the warehouse", "Sort"},
                        {"GuildReceptionist", "Guild receptionist", "Porter_Town_Guild", "To the guild hall", "Unlock"}};
    for (const Row& row : rows) {
        Testing::TitleFixture game;
        WriteBalance(game, 0);
        ToTown(game);
        Engine::ScriptedInputDevice pad(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Gamepad, "Pad");
        auto press = [&](const char* control) {
            pad.Press(control);
            game.Frames(2);
            pad.Release(control);
            game.Frames(20);
        };
        ASSERT_TRUE(game.WalkToCharacter(row.key, row.prompt, row.porter, row.porterPrompt));
        press("buttonWest");
        EXPECT_TRUE(game.StepUntil([&] { return Shown(game, row.shows); }, 3.f)) << row.shows << "\n" << ScreenText(game.world());
        press("buttonEast");
        EXPECT_TRUE(game.StepUntil([&] { return !Shown(game, row.shows); }, 3.f))
            << row.shows << "\n" << ScreenText(game.world());
    }
}

}  // namespace
}  // namespace Duskreach::Foundation
