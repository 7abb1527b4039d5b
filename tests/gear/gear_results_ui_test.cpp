/*
 * Checks how the results screen pays out experience over time. An experience event starts a drain,
 * each world step advances it, and the points leave as OnGearExpGained grants that the equipped
 * blade takes in. The endExpProcess event marks the end, and raising it during a drain skips the
 * wait. The fixture records the grants and counts the end events.
 */
#include "gear/gear_results_ui.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "gear/gear_test_kit.h"
#include "gear/gearing_manager.h"

#include <gtest/gtest.h>

#include <numeric>

namespace Duskreach::Gear {
namespace {

using Foundation::GameStaticEvents;

class GearResultsUITest : public ::testing::Test {
protected:
    GearResultsUITest() {
        GearingManager::inventories = fake;
        fake->database["Blade"] = Testing::Definition("Blade");
        manager.gearInventoryClasses = {{"Gear_Weapon", 2}};
        manager.AcquireGear("blade", fake->FindGear("Blade"));
        fake->equipped = {{"Gear_Weapon", "blade", fake->FindGear("Blade")}};
        // Lets the manager's start-up refresh pick up the blade, which must count as equipped
        // before the first grant.
        world.StepFrames(2, 0.02f);
        ui = &world.CreateObject("Results").AddComponent<GearResultsUI>();
        granted = GameStaticEvents::OnGearExpGained.Subscribe([this](float p) { grants.push_back(p); });
        ended = GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view e) {
            if (e == Foundation::Settings::endExpProcess) ++ends;
        });
    }
    ~GearResultsUITest() override {
        GearingManager::inventories.reset();
        // The time scale is shared by all tests, and a value of 0 left behind would stall later
        // drains.
        Engine::Time::SetTimeScale(1.f);
    }
    // The float start value matters: accumulate sums in its type, and an int would cut off each
    // fraction.
    float Granted() const { return std::accumulate(grants.begin(), grants.end(), 0.f); }
    // Frames of 0.05 s until the drain ends; -1 when it runs past the limit.
    int FramesToEnd(int limit) {
        // Counting starts at 1 and the check follows the step, so a drain that ends in its first
        // frame returns 1.
        for (int frame = 1; frame <= limit; ++frame) {
            world.Step(0.05f);
            if (!ui->draining()) return frame;
        }
        return -1;
    }

    std::shared_ptr<Testing::FakeInventories> fake = std::make_shared<Testing::FakeInventories>();
    Engine::World world;
    GearingManager& manager = GearingManager::Instance();
    GearResultsUI* ui = nullptr;
    std::vector<float> grants;
    int ends = 0;
    Engine::Connection granted, ended;
};

TEST_F(GearResultsUITest, BelowAHundredPointsDrainInAQuarterSecondFromAHundredInTen) {
    struct Case {
        int points;
        int frames;  // of 0.05 s
    };
    // A quarter second is 0.25 / 0.05 = 5 frames and ten seconds are 200.
    for (const Case c : {Case{99, 5}, Case{100, 200}}) {
        grants.clear();
        ends = 0;
        // Shown again for each run's end.
        ui->object().SetActive(false);
        ui->object().SetActive(true);
        GameStaticEvents::InvokeProcessGearExperienceEvent(c.points);
        const int frames = FramesToEnd(400);
        // The two frames of slack allow for rounding in the summed frame times.
        EXPECT_NEAR(frames, c.frames, 2) << c.points;
        EXPECT_NEAR(Granted(), static_cast<float>(c.points), 0.01f) << c.points;
        EXPECT_EQ(ends, 1) << c.points;
    }
    // The blade is not reset between the runs, so it holds 99 + 100.
    EXPECT_NEAR(manager.Find("blade")->gearProgressionExp, 199.f, 0.01f) << "the equipped piece took it all";
}

TEST_F(GearResultsUITest, ASkipGrantsTheRestAtOnceAndAPauseHoldsTheDrain) {
    GameStaticEvents::InvokeProcessGearExperienceEvent(1000);
    // One second of a ten-second drain, so most of the points are still waiting.
    world.StepFrames(20, 0.05f);
    Engine::Time::SetTimeScale(0.f);
    const float before = Granted();
    world.StepFrames(20, 0.05f);
    EXPECT_FLOAT_EQ(Granted(), before) << "paused: no progress";
    EXPECT_TRUE(ui->draining());
    Engine::Time::SetTimeScale(1.f);
    // Taken after the pause, so the difference below counts only grants caused by the skip.
    const std::size_t steps = grants.size();
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::endExpProcess);
    world.Step(0.05f);
    EXPECT_FALSE(ui->draining());
    ASSERT_EQ(grants.size(), steps + 1) << "the rest in one grant";
    EXPECT_NEAR(Granted(), 1000.f, 0.01f);
    // Level 10 starts at exactly 1000 points, so it is reached only if nothing was lost on the
    // way.
    EXPECT_EQ(manager.Find("blade")->GearLevel, 10);
}

TEST_F(GearResultsUITest, ZeroPointsEndAfterTheFirstFrame) {
    GameStaticEvents::InvokeProcessGearExperienceEvent(0);
    // Even with nothing to grant, the drain runs one frame and raises its end event.
    EXPECT_EQ(FramesToEnd(5), 1);
    EXPECT_FLOAT_EQ(Granted(), 0.f);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace Duskreach::Gear
