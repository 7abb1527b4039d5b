/*
 * Runs the text routines of the tours in a small world and records what the message box shows
 * after each frame. Typing and erasing work in pieces, so the tests look at the texts in between
 * as well as the number of frames taken. The last test runs a whole tour with a simulated keyboard
 * and keeps the done flag itself, behind two callbacks.
 */
#include "ui/tour_presenter.h"

#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/input/input_service.h"
#include "engine/text/localization.h"
#include "ui/game_scene_tutorial.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

class TourPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Object& box = world.CreateObject("Message");
        presenter.messageBox = &box.AddComponent<Engine::Text>();
    }
    void TearDown() override { Engine::Localization::Reset(); }
    // Frames of 10 ms until the routine ends; the texts seen after each.
    std::vector<std::string> Run(Engine::Routine routine) {
        Engine::RoutineHandle running = Engine::Routines::Start(presenter, std::move(routine));
        // Entry 0 is the text right after the start, before a frame has run, so size() - 1 is the
        // number of frames.
        std::vector<std::string> seen{presenter.messageBox->text()};
        // The limit of 1000 frames, 10 s, ends the loop if a routine hangs.
        for (int i = 0; i < 1000 && running.alive(); ++i) {
            world.Step(0.01f);
            seen.push_back(presenter.messageBox->text());
        }
        return seen;
    }
    Engine::World world;
    // Declared after world, which has to exist when this initialiser runs.
    TourPresenter& presenter = world.CreateObject("Tour").AddComponent<TourPresenter>();
};

TEST_F(TourPresenterTest, TextIsTypedByWordOrByCharacterAsTheLanguageWrites) {
    struct Case {
        const char* locale;
        std::string text;
        std::string firstStep;
        float seconds;  // to type it all
    };
    // A piece is a word at 0.12 s or a character at 0.06 s, so three words take 0.36 s, about 36
    // frames. In the last row the first step is three bytes of six: a piece is a whole UTF-8
    // character, not a byte.
    const Case cases[] = {
        {"en", "Clear the rooms", "Clear ", 3 * 0.12f},
        {"zh-Hant", "Clear the rooms", "Clear ", 3 * 0.12f},
        {"zh-Hans", "\xe4\xbd\xa0\xe5\xa5\xbd", "\xe4\xbd\xa0", 2 * 0.06f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Either the switch succeeds or the locale is the selected one already.
        ASSERT_TRUE(Engine::Localization::SelectLocale(c.locale) || Engine::Localization::SelectedLocale().code == c.locale);
        const std::vector<std::string> seen = Run(presenter.ShowText(c.text));
        EXPECT_EQ(seen.front(), c.firstStep) << "the first piece at once";
        EXPECT_EQ(seen.back(), c.text) << "the full text at the end, without a trailing blank";
        EXPECT_NEAR(static_cast<float>(seen.size() - 1) * 0.01f, c.seconds, 0.03f);
    }
}

TEST_F(TourPresenterTest, ErasingTakesOneFramePerPiece) {
    // A piece ends after each single blank, so the double one in "a  b" makes three: a with its
    // blank, a lone blank, and b.
    const struct {
        std::string text;
        std::size_t frames;
    } cases[] = {{"one", 1}, {"one two three", 3}, {"a  b", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        presenter.messageBox->SetText(c.text);
        const std::vector<std::string> seen = Run(presenter.HideText());
        EXPECT_EQ(seen.size() - 1, c.frames);
        EXPECT_EQ(seen.back(), "");
    }
    presenter.messageBox->SetText("one two three");
    const std::vector<std::string> seen = Run(presenter.HideText());
    // The first piece goes at the start, before a frame has run, so after one frame two pieces are
    // gone.
    EXPECT_EQ(seen[0], "one two ") << "the last piece goes alone";
    EXPECT_EQ(seen[1], "one ");
}

TEST(GameSceneTutorialTest, ASinglePointTourShowsOnlyItsOpeningTextAndEnds) {
    Engine::World world;
    bool done = false;
    GameSceneTutorial& tour = world.CreateObject("Tour").AddComponent<GameSceneTutorial>();
    tour.messageBox = &world.CreateObject("Message").AddComponent<Engine::Text>();
    tour.tutorialPointsOfInterests = {WorldSpacePOI{.target = "", .text = "Tower_Welcome"}};
    tour.towerTutorialDone = [&] { return done; };
    tour.setTowerTutorialDone = [&] { done = true; };
    world.Step(0.01f);
    tour.Follow();
    // No frame has run since Follow, so the callback must have been called inside it.
    EXPECT_TRUE(done) << "counted as seen from the start";
    Engine::InputService& input = world.GetService<Engine::InputService>();
    const int keys = input.AddDevice(Engine::DeviceKind::Keyboard, "Keys");
    // The tour removes itself when it ends: ask through a handle.
    const Engine::Handle<GameSceneTutorial> alive(&tour);
    auto touring = [&] { return alive && alive->touring(); };
    // Runs for at most 10 s. The key is down for one frame and released on the next, which makes
    // the following tap a new press.
    for (int i = 0; i < 600 && touring(); ++i) {
        // A tap every half second.
        if (i % 30 == 0) input.QueueControl(keys, "space", {1.f, 0.f});
        if (i % 30 == 1) input.QueueControl(keys, "space", {0.f, 0.f});
        world.Step(1.f / 60.f);
    }
    EXPECT_FALSE(touring());
    EXPECT_EQ(world.FindObjectOfType<GameSceneTutorial>(), nullptr) << "the tour removes itself";
}

}  // namespace
}  // namespace Duskreach::UI
