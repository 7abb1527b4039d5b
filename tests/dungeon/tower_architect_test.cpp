// The architect's passive dictionary, its once-per-run reward kinds and the reward kind filter
// that needs no player.
#include "dungeon/tower_architect.h"

#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Duskreach::Dungeon {
namespace {

using Foundation::GameStaticEvents;

// A passive reduced to the values the dictionary and the filter ask for. PassiveId and PassiveName
// return references to the members, so a Grade has to outlive whatever reads them.
struct Grade : Player::IPassiveDefinition {
    std::string id, name;
    int grade = 1;
    bool statBoost = false;
    Grade(std::string i, std::string n, int g) : id(std::move(i)), name(std::move(n)), grade(g) {}
    const std::string& PassiveId() const override { return id; }
    const std::string& PassiveName() const override { return name; }
    int PassiveGrade() const override { return grade; }
    bool FillsStatBoostSlot() const override { return statBoost; }
};

class TowerArchitectTest : public ::testing::Test {
protected:
    // The static InitializeOnLoad runs before the world is built, and TearDown runs it again after
    // the world is gone. Each test's architect lives entirely between the two calls, which keeps
    // one test from leaning on what another left behind.
    void SetUp() override {
        TowerArchitect::InitializeOnLoad();
        world = std::make_unique<Engine::World>();
        architect = &world->CreateObject("TowerArchitect").AddComponent<TowerArchitect>();
    }
    void TearDown() override {
        // The world goes first because it owns the architect. From here on the raw pointer dangles
        // and must not be used.
        world.reset();
        TowerArchitect::InitializeOnLoad();
    }
    std::unique_ptr<Engine::World> world;
    TowerArchitect* architect = nullptr;
};

TEST_F(TowerArchitectTest, FindsEachGradeByIdAndWarnsOfUnknownIds) {
    // Both grades carry the name "Soul" and differ only in id and grade, so a lookup that went by
    // name could not tell them apart.
    auto first = std::make_shared<Grade>("a-1", "Soul", 1);
    auto second = std::make_shared<Grade>("a-2", "Soul", 2);
    architect->AddPassiveAbility(first);
    architect->AddPassiveAbility(second);
    EXPECT_EQ(architect->GetPassiveAbility("a-1"), first);
    EXPECT_EQ(architect->GetPassiveAbility("a-2"), second);

    // The capture starts after the two lookups that succeed, so the warning it finds has to come
    // from the missing id.
    Testing::LogCapture log;
    EXPECT_EQ(architect->GetPassiveAbility("gone"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "gone"));
    // The run's passive list reaches the same dictionary through the catalog finder.
    ASSERT_EQ(Player::FindPassiveCatalog(), architect);
    EXPECT_EQ(Player::FindPassiveCatalog()->GetPassiveAbility("a-2"), second);
}

TEST_F(TowerArchitectTest, ASecondGradeUnderAnIdAlreadyHeldIsRefusedWithAnError) {
    auto first = std::make_shared<Grade>("dup", "Soul", 1);
    // The clash differs from the first in both name and grade, so only the shared id can cause the
    // refusal.
    auto clash = std::make_shared<Grade>("dup", "Might", 3);
    architect->AddPassiveAbility(first);
    Testing::LogCapture log;
    architect->AddPassiveAbility(first);  // handing the same grade in twice is harmless
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "dup"));
    architect->AddPassiveAbility(clash);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "dup"));
    // The refusal keeps the earlier entry: the id still leads to the first object, and the count
    // stays at 1 after three calls to add.
    EXPECT_EQ(architect->GetPassiveAbility("dup"), first);
    EXPECT_EQ(architect->PassiveCount(), 1u);
}

TEST_F(TowerArchitectTest, LimitBreaksAreOfferedUntilTakenOnceAndOtherKindsHaveNoFlag) {
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::PassiveLimitBreak));
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::StatsLimitBreak));

    // Granting the limit break spends the kind, however often it is raised.
    GameStaticEvents::InvokePassiveAbilityLimitBreakEvent();
    GameStaticEvents::InvokePassiveAbilityLimitBreakEvent();
    EXPECT_FALSE(architect->FilterRewardTypes(RewardType::PassiveLimitBreak));
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::StatsLimitBreak));
    // The two kinds are spent by separate events. The stats kind was still on offer one line
    // earlier, after two raises of the passive event.
    GameStaticEvents::InvokePassiveStatLimitBreakEvent();
    EXPECT_FALSE(architect->FilterRewardTypes(RewardType::StatsLimitBreak));

    // A restore hands back the saved state, spent or not.
    architect->RestoreLimitBreaks(false, true);
    // Both kinds were spent just before, so the restore has to work in both directions: false for
    // the passive kind puts it back on offer, and true for the stats kind keeps it withheld.
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::PassiveLimitBreak));
    EXPECT_FALSE(architect->FilterRewardTypes(RewardType::StatsLimitBreak));

    // The setter ignores a kind that has no flag, so the true passed here is not stored and the
    // filter goes on offering it.
    architect->SetUniqueReward(RewardType::Rozuvov, true);
    EXPECT_FALSE(architect->UniqueRewardTaken(RewardType::Rozuvov)) << "not a once-per-run kind";
    EXPECT_TRUE(architect->FilterRewardTypes(RewardType::Rozuvov));
}

TEST_F(TowerArchitectTest, KindsThatNeedNoPlayer) {
    struct Case {
        Gear::Rarity rarity;
        bool soulbinder;
    };
    // The soulbinder is refused at None, Common and Uncommon, and offered at Rare and Supreme. The
    // other two kinds checked in the loop are offered at each of these rarities.
    for (const Case& c : {Case{Gear::Rarity::None, false}, Case{Gear::Rarity::Common, false}, Case{Gear::Rarity::Uncommon, false},
                          Case{Gear::Rarity::Rare, true}, Case{Gear::Rarity::Supreme, true}}) {
        // One architect serves all five cases, so the filter has to read the rarity on each call
        // and not keep an earlier answer.
        architect->architectRarity = c.rarity;
        EXPECT_EQ(architect->FilterRewardTypes(RewardType::Soulbinder), c.soulbinder) << static_cast<int>(c.rarity);
        EXPECT_TRUE(architect->FilterRewardTypes(RewardType::InventoryItem));
        EXPECT_TRUE(architect->FilterRewardTypes(RewardType::Rozuvov));
    }
    // Outside a run there is no player to offer passives or skill points to.
    EXPECT_FALSE(architect->FilterRewardTypes(RewardType::PassiveAbility));
    EXPECT_FALSE(architect->FilterRewardTypes(RewardType::StatBoost));
    EXPECT_FALSE(architect->FilterRewardTypes(RewardType::SkillPoint));
    // The Grade is a temporary that lives until the end of this statement, which is long enough
    // for the filter to look at it.
    EXPECT_FALSE(architect->FilterPassiveAbility(Grade("x", "Soul", 1)));
}

}  // namespace
}  // namespace Duskreach::Dungeon
