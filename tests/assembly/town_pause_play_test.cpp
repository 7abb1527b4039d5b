// The town's pause menu worked with the mouse, the keys and the gamepad: the corner button or
// Escape opens it and stops the clock, a slider moves with the arrows and stores its setting, Escape or Start resumes, and Tab
// and Enter on its quit lead back to the title with the clock running.
#include "assembly/login_manager.h"
#include "engine/canvas/event_system.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "foundation/settings/game_settings.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Duskreach::Foundation {
namespace {

using Testing::FindVisibleButton;
using Testing::ScreenText;

bool Paused(Testing::TitleFixture& game) { return FindVisibleButton(game.world(), "Resume").has_value(); }

TEST(TownPausePlayTest, EscapeAndStartPauseTheTownAndItsQuitLeadsToTheTitle) {
    Testing::TitleFixture game;
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);
    game.SkipTourOffer();
    game.Frames(300);  // the arrival's black fade lifts
    ASSERT_FALSE(Paused(game));

    // The corner button, for the mouse and touch; Escape closes what it opened.
    const std::vector<Testing::SeenButton> buttons = Testing::VisibleButtons(game.world());
    const auto corner = std::find_if(buttons.begin(), buttons.end(),
                                     [](const Testing::SeenButton& b) { return b.button->object().name() == "PauseButton"; });
    ASSERT_NE(corner, buttons.end()) << ScreenText(game.world());
    game.world().GetService<Engine::EventSystem>().Click(corner->centre);
    game.Frames(40);
    ASSERT_TRUE(Paused(game)) << ScreenText(game.world());
    game.Tap("escape");
    game.Frames(40);
    ASSERT_FALSE(Paused(game));
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);

    game.Tap("escape");
    game.Frames(40);
    ASSERT_TRUE(Paused(game)) << ScreenText(game.world());
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(GameSettings::Instance().SettingsOpened()) << "the town pauses in its own menu";
    // From Resume, up reaches the frame-rate slider, whose right step is one more 30.
    const int fps = GameSettings::Instance().GetValueSetting(SettingsType::Fps);
    game.Tap("upArrow");
    game.Tap("rightArrow");
    EXPECT_EQ(GameSettings::Instance().GetValueSetting(SettingsType::Fps), (fps / 30 + 1) * 30);
    EXPECT_NE(ScreenText(game.world()).find(std::to_string((fps / 30 + 1) * 30)), std::string::npos);
    game.Tap("escape");
    game.Frames(40);
    EXPECT_FALSE(Paused(game));
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);

    Engine::ScriptedInputDevice pad(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Gamepad, "Pad");
    pad.Press("start");
    game.Frames(1);
    pad.Release("start");
    game.Frames(40);
    ASSERT_TRUE(Paused(game)) << ScreenText(game.world());
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);

    game.Tap("tab");  // Resume, Settings, then Quit
    game.Tap("tab");
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "LoginScene"; }, 10.f)) << ScreenText(game.world());
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }, 10.f)) << ScreenText(game.world());
}

}  // namespace
}  // namespace Duskreach::Foundation
