// The retrace's choice: the grade by starting floor, the slots by floor and what was found, and a
// name whose drawn grade is missing from the pool.
#include "dungeon/reward_retrace.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace Duskreach::Dungeon {
namespace {

// A passive cut down to name and grade. Its id is the two joined, so Grade("Might", 3) has the id
// "Might3".
struct Grade : Player::IPassiveDefinition {
    std::string id, name;
    int grade;
    // Members are initialised in declaration order, so id is built from n before n is moved into
    // name. Declaring name ahead of id would build the id from a moved-from string.
    Grade(std::string n, int g) : id(n + std::to_string(g)), name(std::move(n)), grade(g) {}
    const std::string& PassiveId() const override { return id; }
    const std::string& PassiveName() const override { return name; }
    int PassiveGrade() const override { return grade; }
    bool FillsStatBoostSlot() const override { return false; }
};

RewardRef Card(const std::string& name, int grade) {
    auto r = std::make_shared<ArchitectRewardSO>();
    r->rewardID = name + std::to_string(grade);
    r->rewardType = RewardType::PassiveAbility;
    r->passiveAbility = std::make_shared<Grade>(name, grade);
    return r;
}

// Floors 10 to 19 draw lower grades than floors 1 to 9: meant so, and kept.
TEST(RewardRetraceTest, TheGradeOfEachStartingFloor) {
    struct Case {
        int floor, low, high;
    };
    Engine::Random::InitState(3);
    // The rows sit on both edges of a band where the range shifts: floor 9 still draws 2 to 4,
    // floor 10 draws 2 to 3.
    for (const Case& c : {Case{1, 2, 4}, Case{5, 2, 4}, Case{9, 2, 4}, Case{10, 2, 3}, Case{15, 2, 3}, Case{19, 2, 3}, Case{20, 4, 6},
                          Case{35, 5, 7}, Case{49, 6, 8}, Case{50, 8, 8}, Case{99, 8, 8}}) {
        // Lowest, highest and number of distinct grades together prove the exact range. Floor 20
        // must show 4, 5 and 6 and nothing else.
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) seen.insert(RewardRetrace::GetPassiveGrade(c.floor));
        EXPECT_EQ(*seen.begin(), c.low) << "floor " << c.floor;
        EXPECT_EQ(*seen.rbegin(), c.high) << "floor " << c.floor;
        EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1) << "floor " << c.floor;
    }
}

TEST(RewardRetraceTest, SlotsGrowEveryFiveFloorsButNeverPastWhatWasFoundOrTheCards) {
    struct Case {
        int minimum, floor, found, cards, slots;
    };
    // The count is minimum + floor / 5 in whole numbers, cut to what was found and to the cards: 3
    // + 14 / 5 is 5, but 2 with two found, and 3 + 40 / 5 = 11 is cut to 8 cards.
    for (const Case& c : {Case{3, 5, 9, 8, 4}, Case{3, 14, 9, 8, 5}, Case{3, 14, 2, 8, 2}, Case{3, 40, 20, 8, 8}, Case{3, 1, 9, 8, 3}})
        EXPECT_EQ(RewardRetrace::SlotCount(c.minimum, c.floor, c.found, c.cards), c.slots)
            << c.minimum << " + " << c.floor << " / 5, " << c.found << " found, " << c.cards << " cards";
}

TEST(RewardRetraceTest, EachNameGivesItsDrawnGradeOrNothing) {
    std::vector<RewardRef> pool;
    for (int g = 1; g <= 8; ++g) pool.push_back(Card("Might", g));
    pool.push_back(Card("Vigor", 8));  // only a grade floor 15 never draws
    Engine::Random::InitState(9);
    for (int round = 0; round < 20; ++round) {
        // Floor 15 draws grade 2 or 3. Might has both in the pool, while Vigor has only grade 8
        // and so drops out without another grade taking its place.
        const std::vector<RewardRef> chosen = RewardRetrace::SelectRewards(pool, RewardRetrace::NamesOf(pool), 15);
        ASSERT_EQ(chosen.size(), 1u) << "the name without its grade is left out";
        EXPECT_EQ(chosen[0]->passiveAbility->PassiveName(), "Might");
        EXPECT_LE(chosen[0]->passiveAbility->PassiveGrade(), 3);
    }
    EXPECT_EQ(RewardRetrace::SelectRewards(pool, {"Vigor"}, 60).size(), 1u) << "floor 60 draws grade 8";
}

}  // namespace
}  // namespace Duskreach::Dungeon
