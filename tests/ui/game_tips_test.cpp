/*
 * Checks that a gameplay tip fades in when set and out when cleared, and that an empty tip list
 * leaves the panel hidden and logs a warning.
 */
#include "ui/game_tips.h"

#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::UI {
namespace {

class GameTipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Object& panel = world.CreateObject("Tip");
        tips.canvasGroup = &panel.AddComponent<Engine::CanvasGroup>();
        tips.text = &world.CreateObject("Text", &panel).AddComponent<Engine::Text>();
        // The panel starts hidden, so a test can tell whether setting a tip switched it on.
        panel.SetActive(false);
        tips.fadeDuration = 0.5f;
    }
    void Seconds(float s) {
        for (float t = 0.f; t < s; t += 0.05f) world.Step(0.05f);
    }
    Engine::World world;
    // Created from the world, which therefore has to be declared first.
    GameTips& tips = world.CreateObject("GameTips").AddComponent<GameTips>();
};

TEST_F(GameTipsTest, ATipFadesInAndOutAndEveryTipOfTheListComesUp) {
    tips.Apply({.table = "UI_Strings", .tipKeys = {"TipA", "TipB", "TipC"}, .fadeDuration = 0.5f});
    std::set<std::string> seen;
    // Sixty rounds give each of the three tips ample chance to come up, whatever the order.
    for (int i = 0; i < 60; ++i) {
        tips.SetTip();
        EXPECT_TRUE(tips.canvasGroup->object().activeSelf());
        seen.insert(tips.text->text());
        // Slightly longer than the 0.5 s fade, so the alpha has reached its end value.
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(tips.canvasGroup->alpha, 1.f);
        tips.ClearTip();
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(tips.canvasGroup->alpha, 0.f);
        EXPECT_FALSE(tips.canvasGroup->object().activeSelf()) << "hidden once faded out";
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(GameTipsTest, AnEmptyListOnlyWarns) {
    Testing::LogCapture log;
    // No keys were applied in this test, so there is nothing to pick from.
    tips.SetTip();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No tips available to display."));
    EXPECT_FALSE(tips.canvasGroup->object().activeSelf());
}

}  // namespace
}  // namespace Duskreach::UI
