/*
 * Checks the HUD buttons that offer skill points. The display keeps a count that rises and falls
 * with the player's character events, and the buttons show while the count is above zero and no
 * window covers them. The tests drive it from both sides: by raising the events directly, and
 * through the skill book and the player's death, where the display has to find out by itself.
 */
#include "ui/assign_skill_point_ui.h"

#include "combat/character_events.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Player::SkillAction;

class AssignSkillPointUITest : public ::testing::Test {
protected:
    void SetUp() override {
        game.EnterTitle();
        game.EnterRun(0);
        game.Frames(2);
        auto found = game.world().FindObjectsOfType<AssignSkillPointUI>();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_EQ(found.size(), 1u);
        points = found.front();
        character = Foundation::Utils::Character();
        ASSERT_NE(character, nullptr);
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        // A button that is missing counts as not shown, so it fails a comparison with the
        // all-shown list.
        for (const auto& p : points->assignSkillPoints) shown.push_back(p.get() && p->shown());
        return shown;
    }
    Testing::RunFixture game{2, true};
    AssignSkillPointUI* points = nullptr;
    Player::Character* character = nullptr;
};

TEST_F(AssignSkillPointUITest, TheButtonsFollowTheCountAndNeverGoBelowNone) {
    const std::vector<bool> all{true, true, true, true};
    const std::vector<bool> none{false, false, false, false};
    Player::CharacterEvents& events = *character->characterEvents;
    EXPECT_EQ(points->pointsAvailable(), 0);
    EXPECT_EQ(Shown(), none);
    struct Step {
        const char* what;
        // Zero here means that the step assigns a point instead of gaining any.
        int gained;  // else one assigned
        int count;
        bool shown;
    };
    // The count goes 0, 2, 1, 0, 0, 1. The last step proves the floor: had the assignment at none
    // taken the count to -1, one more point would only bring it back to 0 and the buttons would
    // stay hidden.
    for (const Step& s : {Step{"two gained", 2, 2, true}, Step{"one assigned", 0, 1, true}, Step{"the second assigned", 0, 0, false},
                          Step{"an assignment at none", 0, 0, false}, Step{"one more gained", 1, 1, true}}) {
        SCOPED_TRACE(s.what);
        if (s.gained > 0)
            events.InvokeSkillPointGainedEvent(s.gained);
        else
            events.InvokeSkillPointAssignedEvent(SkillAction::A);
        EXPECT_EQ(points->pointsAvailable(), s.count);
        EXPECT_EQ(Shown(), s.shown ? all : none);
    }
    // A window over the HUD covers them whatever the count; they come back while points remain.
    points->CoverAssignPointButtons();
    EXPECT_EQ(Shown(), none);
    // Covering changes what is shown and leaves the count alone, which is why showing again needs
    // no new point.
    EXPECT_EQ(points->pointsAvailable(), 1);
    points->ShowAssignPointButtons();
    EXPECT_EQ(Shown(), all);
}

// Points the skill book held before the buttons were there (a Continue) were never offered.
TEST_F(AssignSkillPointUITest, PointsHeldBeforeTheButtonsCameAreCounted) {
    // The points are gained while the display is inactive, so once it is back it has to take the
    // count from the skill book.
    points->object().SetActive(false);
    character->skillManager->GainSkillUpgrade(2);
    points->object().SetActive(true);
    game.Frames(1);
    EXPECT_EQ(points->pointsAvailable(), 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(AssignSkillPointUITest, TheReviveWindowCoversThemUntilItCloses) {
    character->characterEvents->InvokeSkillPointGainedEvent(1);
    // Make sure that the button is up first, or the wait below would end at once and prove
    // nothing.
    ASSERT_TRUE(points->assignSkillPoints[0]->shown());
    game.KillCharacter();
    ASSERT_TRUE(game.StepUntil([&] { return !points->assignSkillPoints[0]->shown(); }, 5.f)) << "covered by the revive window";
}

}  // namespace
}  // namespace Duskreach::UI
