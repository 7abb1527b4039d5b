/*
 * Builds a pause menu in a stepped world and watches it from outside, through the settings event,
 * the label texts and the engine's time scale. The slider test turns steps into stored values and
 * checks that one move raises one event. The other two tests open the menu, step until the clock
 * stands, and then leave by resuming, quitting or destroying the scene. The time scale is shared
 * by the whole engine, so each way out has to bring it back to 1.
 */
#include "ui/pause_menu_ui.h"

#include "engine/canvas/slider.h"
#include "engine/canvas/text.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;
using Foundation::SettingsType;

TEST(PauseMenuUITest, TheFrameRateSliderCountsStepsOf30AndStepZeroIsThePlatformDefault) {
    // The step is the stored rate divided by 30 with the rest dropped, so 119 gives 3 and it takes
    // 120 to reach 4; -1 and 0 both land on step 0.
    for (const auto& [stored, step] : {std::pair{-1, 0}, {0, 0}, {30, 1}, {60, 2}, {119, 3}, {120, 4}})
        EXPECT_EQ(PauseMenuUI::FpsStepOf(stored), step) << stored;

    Engine::World world;
    PauseMenuUI& menu = BuildPauseMenu(world.CreateObject("Root"));
    world.Step(0.02f);
    std::vector<std::pair<SettingsType, int>> changes;
    auto listening = GameStaticEvents::OnSettingsValueChanged.Subscribe([&](SettingsType t, int v) { changes.emplace_back(t, v); });
    // Step 0 stores -1 but shows 0, so the label and the stored value differ there.
    for (const auto& [step, stored, shown] : {std::tuple{2, 60, "60"}, {0, -1, "0"}, {4, 120, "120"}}) {
        changes.clear();
        menu.fpsSlider->SetValue(static_cast<float>(step));
        ASSERT_EQ(changes.size(), 1u) << step;
        EXPECT_EQ(changes[0], std::pair(SettingsType::Fps, stored)) << step;
        EXPECT_EQ(menu.fpsText->text(), shown);
    }
    changes.clear();
    menu.musicSlider->SetValue(7.f);
    EXPECT_EQ(changes, (std::vector{std::pair{SettingsType::MusicVolume, 7}}));
    EXPECT_EQ(menu.musicLevelText->text(), "7");
}

TEST(PauseMenuUITest, TheClockEasesToAStandstillAndBackAndAQuitLeavesItRunning) {
    Engine::World world;
    PauseMenuUI& menu = BuildPauseMenu(world.CreateObject("Root"));
    int quits = 0;
    menu.quit = [&] { ++quits; };
    world.Step(0.02f);
    EXPECT_FALSE(menu.shown());
    menu.Open();
    world.Step(0.25f);
    const float halfway = Engine::Time::timeScale();
    EXPECT_GT(halfway, 0.f);
    EXPECT_LT(halfway, 1.f);
    // With the 0.25 s above this makes 0.75 s; the exact comparison below needs the easing to land
    // on 0 itself.
    for (int i = 0; i < 10; ++i) world.Step(0.05f);
    EXPECT_EQ(Engine::Time::timeScale(), 0.f) << "stopped, not nearly stopped";
    EXPECT_TRUE(PauseMenuUI::AnyShown());

    menu.Resume();
    for (int i = 0; i < 12; ++i) world.Step(0.05f);
    EXPECT_EQ(Engine::Time::timeScale(), 1.f) << "the easing back runs while the clock stands";
    EXPECT_FALSE(menu.shown());

    menu.Open();
    for (int i = 0; i < 12; ++i) world.Step(0.05f);
    // No step runs before the checks, so the clock, the callback and the hiding must be dealt with
    // inside the call.
    menu.LoadMainMenu();
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(menu.shown());
}

TEST(PauseMenuUITest, ASceneLeftWhilePausedDoesNotLeaveTheClockStopped) {
    Engine::World world;
    Engine::Object& scene = world.CreateObject("Scene");
    PauseMenuUI& menu = BuildPauseMenu(scene);
    world.Step(0.02f);
    menu.Open();
    for (int i = 0; i < 12; ++i) world.Step(0.05f);
    ASSERT_EQ(Engine::Time::timeScale(), 0.f);
    world.Destroy(scene);
    // Nobody calls Resume here: the clock has to be restored by the removal of the scene.
    world.Step(0.02f);
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace Duskreach::UI
