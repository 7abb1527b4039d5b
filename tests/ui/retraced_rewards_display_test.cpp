// The retrace window: at most four staged of a row, the row counted apart from the other, and a
// confirmation with nothing staged that still ends the retrace.
#include "ui/retraced_rewards_display.h"

#include "engine/core/random.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "support/canvas_fixture.h"
#include "ui/reward_selection_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;

// A reward known by its name and grade; the statBoost flag tells the boosts from the blessings.
struct Grade : Player::IPassiveDefinition {
    std::string id, name;
    int grade;
    bool statBoost;
    // id is declared before name and so is built first, while n still holds its text: "A" and 2
    // give "A2". Declared the other way round, id would be made from a moved-from string.
    Grade(std::string n, int g, bool s) : id(n + std::to_string(g)), name(std::move(n)), grade(g), statBoost(s) {}
    const std::string& PassiveId() const override { return id; }
    const std::string& PassiveName() const override { return name; }
    int PassiveGrade() const override { return grade; }
    bool FillsStatBoostSlot() const override { return statBoost; }
};

class RetracedRewardsDisplayTest : public Testing::CanvasFixture {
protected:
    void SetUp() override {
        Dungeon::TowerArchitect::InitializeOnLoad();
        // A fixed seed makes the draws the same on each run.
        Engine::Random::InitState(2);
        architect = &world.CreateObject("TowerArchitect").AddComponent<Dungeon::TowerArchitect>();
        // Emptied so that the draws come from the grades added below: 18 blessings and 6 boosts,
        // which by name are six and two.
        architect->passiveAbilityRewards.clear();
        architect->statBoostRewards.clear();
        // Every grade a floor below 10 can draw, of six blessings and two boosts.
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            for (int g = 2; g <= 4; ++g) architect->AddPassiveAbility(std::make_shared<Grade>(name, g, false));
        for (const char* name : {"Might", "Vigor"})
            for (int g = 2; g <= 4; ++g) architect->AddPassiveAbility(std::make_shared<Grade>(name, g, true));
        window = &BuildRetraceWindow(world);
    }
    void TearDown() override { Dungeon::TowerArchitect::InitializeOnLoad(); }
    // Skips handles whose card is gone and cards that are hidden. The result is a snapshot, so a
    // new one is needed after a click has changed the rows.
    std::vector<RetracedReward*> Shown(const std::vector<Engine::Handle<RetracedReward>>& row) {
        std::vector<RetracedReward*> out;
        for (const auto& h : row)
            if (RetracedReward* c = h.get(); c && c->shown()) out.push_back(c);
        return out;
    }
    Dungeon::TowerArchitect* architect = nullptr;
    RetracedRewardsDisplay* window = nullptr;
};

TEST_F(RetracedRewardsDisplayTest, FourStagedBlessingsCloseTheirRowAndAReturnedOneOpensIt) {
    window->Show(9);  // 3 + 9 / 5 = 4 blessing slots, 2 boosts found
    // Half a second of frames before the rows are counted.
    world.StepFrames(30, 1.f / 60.f);
    ASSERT_EQ(Shown(window->passiveRewards).size(), 4u);
    EXPECT_EQ(Shown(window->statsRewards).size(), 2u) << "no more than were found";
    window->minPassiveRewards = 6;
    window->Show(19);  // 6 + 3 slots, six names found (grades 2 or 3): never past them
    world.StepFrames(30, 1.f / 60.f);
    // Taken once, before the clicks: staging takes a card out of the row, so indexing a fresh list
    // after each click would skip cards.
    std::vector<RetracedReward*> offers = Shown(window->passiveRewards);
    ASSERT_EQ(offers.size(), 6u);
    for (int i = 0; i < 4; ++i) offers[static_cast<std::size_t>(i)]->OnClick();
    EXPECT_EQ(window->StagedCount(true), 4);
    // Two of the six are still offered here, so the loop has cards to check.
    for (RetracedReward* c : Shown(window->passiveRewards)) EXPECT_FALSE(c->clickable()) << "a fifth cannot be staged";
    for (RetracedReward* c : Shown(window->statsRewards)) EXPECT_TRUE(c->clickable()) << "the boosts are counted apart";

    // Returning one leaves three staged, and six names less three staged make the three on offer
    // below.
    Shown(window->stagedPassives).front()->OnClick();
    EXPECT_EQ(window->StagedCount(true), 3);
    EXPECT_EQ(Shown(window->passiveRewards).size(), 3u) << "the returned one is offered again";
    for (RetracedReward* c : Shown(window->passiveRewards)) EXPECT_TRUE(c->clickable());
}

TEST_F(RetracedRewardsDisplayTest, ConfirmingWithNothingStagedStillEndsTheRetrace) {
    int retraced = 0;
    // The comparison adds 1 for the retrace event and 0 for another name, so unrelated game events
    // do not disturb the count.
    auto counting = GameStaticEvents::OnGameEvent.Subscribe([&](std::string_view name) { retraced += name == Foundation::Settings::rewardsRetraced; });
    window->Show(5);
    world.StepFrames(30, 1.f / 60.f);
    // No card is clicked before this, so nothing is staged when the choice is confirmed. The exact
    // count of 1 also rules out the event being raised twice.
    window->OpenConfirmWindow();
    window->ConfirmSelection();
    world.StepFrames(30, 1.f / 60.f);
    EXPECT_EQ(retraced, 1);
}

}  // namespace
}  // namespace Duskreach::UI
