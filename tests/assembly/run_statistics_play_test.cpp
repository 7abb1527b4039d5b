// In the tower a player reaches the run's statistics and the daily quests with their keys or the
// pad's buttons, and goes back to the floor with Escape or the pad's back button; the statistics
// are also one click away on the HUD.
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "foundation/shared/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Foundation {
namespace {

using Testing::ClickButton;
using Testing::FindVisibleButton;
using Testing::ScreenText;

struct RunStatisticsPlayTest : ::testing::Test {
    Testing::TitleFixture game;
    void SetUp() override {
        ASSERT_TRUE(game.StartInTown());
        ASSERT_TRUE(game.EnterTowerFromTown());
        ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) > 0; }));
        game.Frames(60);
        game.Tap("escape");  // a first run offers the tower's tour: Escape skips it
        game.Frames(20);
        // A step away from the architect, whose buttons would take the keys.
        game.keyboard().Press("s");
        game.Frames(40);
        game.keyboard().Release("s");
        game.Frames(20);
        ASSERT_FALSE(Shows("Rewards")) << ScreenText(game.world());
    }
    bool Shows(std::string_view label) { return FindVisibleButton(game.world(), label).has_value(); }
};

TEST_F(RunStatisticsPlayTest, KeysAndPadButtonsOpenTheStatisticsAndTheQuestsAndBackClosesThem) {
    Engine::ScriptedInputDevice pad(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Gamepad, "Pad");
    auto press = [&](bool onPad, const char* control) {
        if (onPad) {
            pad.Press(control);
            game.Frames(2);
            pad.Release(control);
        } else {
            game.Tap(control);
        }
        game.Frames(40);  // the panels slide and fade
    };
    struct Case {
        bool pad;
        const char* open;
        const char* back;
        const char* shown;  // a button only the open window shows
    } cases[] = {
        {false, "l", "escape", "Continue"},
        {true, "dpad/up", "buttonEast", "Continue"},
        {false, "j", "escape", ">>"},
        {true, "dpad/down", "buttonEast", ">>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        ASSERT_FALSE(Shows(c.shown)) << ScreenText(game.world());
        press(c.pad, c.open);
        ASSERT_TRUE(Shows(c.shown)) << ScreenText(game.world());
        if (std::string(c.shown) == "Continue") {
            EXPECT_NE(ScreenText(game.world()).find("Run statistics"), std::string::npos);
        }
        press(c.pad, c.back);
        EXPECT_FALSE(Shows(c.shown)) << ScreenText(game.world());
        EXPECT_EQ(game.Count(Settings::openSettingsMenu), 0) << "going back from a window does not pause the run";
    }
}

TEST_F(RunStatisticsPlayTest, TheHudButtonOpensTheStatisticsAndContinueGoesBackToTheFloor) {
    ASSERT_TRUE(ClickButton(game.world(), "Statistics")) << ScreenText(game.world());
    game.Frames(10);
    ASSERT_TRUE(Shows("Continue")) << ScreenText(game.world());
    ASSERT_TRUE(ClickButton(game.world(), "Continue"));
    game.Frames(10);
    EXPECT_FALSE(Shows("Continue"));
    EXPECT_TRUE(Shows("Statistics")) << "the HUD is back";
}

}  // namespace
}  // namespace Duskreach::Foundation
