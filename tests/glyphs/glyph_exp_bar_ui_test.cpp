// The results screen's glyph row: how long the run's points take to drain, that a skip still
// hands over every point, and that the level and bar follow the experience as it goes in.
#include "glyphs/glyph_exp_bar_ui.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "glyph_test_tree.h"
#include "glyphs/glyph_paths_manager.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs {
namespace {

using Foundation::GameStaticEvents;
using Meta::CharacterClass;

// Runs the results screen's glyph row against the real manager: the experience event starts a
// drain, each world step moves some points to the manager, and the row's texts and bar follow.
// SetUp sets the account hook first, then the thresholds 100, 250 and 450 with a ceiling of 3,
// then the class, and builds the row last, so a test can raise the event right away. Time moves
// only through world.Step, which makes the durations exact to a few frames.
struct GlyphExpBar : ::testing::Test {
    Engine::World world;
    GlyphPathsManager* manager = nullptr;
    GlyphExpBarUI* bar = nullptr;

    void SetUp() override {
        GlyphPathsManager::account = {};
        GlyphPathsManager::account.unlockedClasses = [] { return std::vector<CharacterClass>{CharacterClass::Warrior}; };
        manager = &GlyphPathsManager::Instance();
        auto path = Testing::GlyphPath(CharacterClass::Warrior, GlyphPathType::PathOfValor,
                                       {Testing::GlyphLayer(0, 1, {Testing::GlyphNode("a-guid")})});
        manager->UseDesignerData({.glyphPointsCeiling = 3, .glyphLevels = {100.f, 250.f, 450.f}, .glyphPaths = {path}});
        manager->SetCurrentClass(CharacterClass::Warrior);
        Engine::Object& panel = world.CreateObject("Panel");
        bar = &BuildGlyphExpBar(panel, {});
        // Gives the new row one frame to start before a test raises its first event.
        world.Step(0.02f);
    }
    // The account is static and would otherwise carry this hook into later tests.
    void TearDown() override { GlyphPathsManager::account = {}; }

    // Seconds of game time until the drain ends, in 20 ms frames.
    float DrainSeconds() {
        float seconds = 0.f;
        // The limit of 30 seconds ends the loop if the drain never does, and the upper bounds of
        // the caller then fail.
        while (bar->draining() && seconds < 30.f) {
            world.Step(0.02f);
            seconds += 0.02f;
        }
        return seconds;
    }
};

TEST_F(GlyphExpBar, BelowAHundredPointsDrainInAQuarterSecondFromAHundredInTen) {
    for (const auto& [points, low, high] : {std::tuple{99.f, 0.2f, 0.32f}, {100.f, 9.9f, 10.1f}}) {
        // Both cases fill the same manager, so the second starts at 99 and ends at 199; only the
        // difference is compared.
        const float before = manager->GetGlyphExp();
        GameStaticEvents::InvokeProcessGlyphExperienceEvent(points);
        EXPECT_TRUE(bar->draining());
        const float seconds = DrainSeconds();
        EXPECT_GE(seconds, low) << points;
        EXPECT_LE(seconds, high) << points;
        EXPECT_NEAR(manager->GetGlyphExp(), before + points, 0.01f);
        // This text shows the points still to be drained, not the total reached.
        EXPECT_EQ(bar->expValue->text(), "0");
    }
}

TEST_F(GlyphExpBar, ASkipHalfwayAddsTheRestAtOnceAndTheLevelFollows) {
    GameStaticEvents::InvokeProcessGlyphExperienceEvent(400.f);
    EXPECT_EQ(bar->glyphLevel->text(), "1");
    for (int i = 0; i < 250; ++i) world.Step(0.02f);  // halfway through the ten seconds
    // 400 points in ten seconds are 0.8 a frame, so 250 frames give 200. The tolerance of 2 allows
    // for about two frames.
    EXPECT_NEAR(manager->GetGlyphExp(), 200.f, 2.f);
    EXPECT_EQ(bar->glyphLevel->text(), "2") << "100 points passed the first threshold";
    // Level 2 spans 100 to 250, so 200 points fill (200 - 100) / 150, about 0.67.
    EXPECT_GT(bar->expBar->fillAmount(), 0.5f);
    EXPECT_LT(bar->expBar->fillAmount(), 0.8f) << "refilled from empty at the new level";
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::endExpProcess);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_FALSE(bar->draining());
    EXPECT_FLOAT_EQ(manager->GetGlyphExp(), 400.f) << "the class gets all 400";
    // 400 lies past the second threshold of 250, which gives level 3.
    EXPECT_EQ(bar->glyphLevel->text(), "3");
    EXPECT_EQ(bar->expValue->text(), "0");
}

TEST_F(GlyphExpBar, AHiddenResultsScreenDrainsNothing) {
    bar->object().SetActive(false);
    GameStaticEvents::InvokeProcessGlyphExperienceEvent(50.f);
    // Half a second is twice what a visible row needs for fewer than 100 points.
    world.Step(0.5f);
    EXPECT_EQ(manager->GetGlyphExp(), 0.f);
}

}  // namespace
}  // namespace Duskreach::Glyphs
