/*
 * Follows single pieces of gear as they gain experience, roll and upgrade affixes, and have
 * affixes extracted or imbued. The fixture seeds the shared random stream and fills the manager's
 * template list, from which a new piece draws its first affix. Piece() then builds an instance on
 * the test kit's table, where level L starts at 100 L experience. GearLevel counts from 0 and the
 * shown level is one higher, so expected numbers often differ by one.
 */
#include "gear/gear_instance.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_test_kit.h"
#include "gear/gearing_manager.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::Gear {
namespace {

using Foundation::GameStaticEvents;
using Testing::Definition;

class GearInstanceTest : public ::testing::Test {
protected:
    GearInstanceTest() {
        // With a fixed seed the rolls come out the same on each run.
        Engine::SharedRandom::Seed(7);
        // Five templates are suitable for a Rare piece with ATK as primary stat, one more than the
        // four affixes a piece can hold.
        GearingManager::Instance().allGearBonuses = {
            Template(Combat::Stats::HP), Template(Combat::Stats::DEF), Template(Combat::Stats::MAG),
            Template(Combat::Stats::RES), Template(Combat::Stats::MP),
            // Never rolled: another rarity, and the piece's own primary stat.
            {.stat = Combat::Stats::LIFESTEAL, .rarity = Rarity::Epic, .baseValue = 1.f, .maxValue = 1.f, .valueIncrements = {1.f}},
            Template(Combat::Stats::ATK)};
    }
    static GearBonusSO Template(Combat::Stats stat) {
        return {.stat = stat, .rarity = Rarity::Rare, .baseValue = 5.f, .maxValue = 5.f, .valueIncrements = {1.f}};
    }
    // Both progressions come from the definition passed in, so a test that needs other tables
    // changes the definition before calling this.
    GearInstance Piece(float exp = 0.f, std::shared_ptr<GearDefinition> gear = Definition("Sword")) {
        return GearInstance("sword-1", gear, exp, false, gear->primaryStatProgression, gear->secondaryStatProgression);
    }
    Engine::World world;
};

TEST_F(GearInstanceTest, ALevelIsPassedAtTheWholePartOfItsThreshold) {
    auto gear = Definition("Sword");
    // The entry at index 9 is normally 1000. Compared as 1000.7, it would keep 1000 experience at
    // level 9 instead of 10.
    gear->gearLevels[9] = 1000.7f;  // level 9 is left at 1000, not 1000.7
    const GearInstance piece = Piece(0.f, gear);
    struct Case {
        float exp;
        int level;
    };
    // 99.9 is not rounded up to the first threshold. The huge value stops at 79 because the
    // piece's limit is unbroken.
    for (const Case c : {Case{0.f, 0}, Case{99.9f, 0}, Case{100.f, 1}, Case{999.f, 9}, Case{1000.f, 10}, Case{1e9f, 79}})
        EXPECT_EQ(piece.CalculateGearLevel(c.exp), c.level) << c.exp;
}

TEST_F(GearInstanceTest, AnUnbrokenPieceStopsAt80AndBreakingTheLimitLetsTheNextGainPassIt) {
    GearInstance piece = Piece();
    piece.GainGearExperience(1e9f);
    EXPECT_EQ(piece.GearLevel, 79);
    // Entry 79 of the table is 100 * 80 = 8000, and the surplus experience is dropped.
    EXPECT_FLOAT_EQ(piece.gearProgressionExp, 8000.f) << "held at entry 79";
    EXPECT_FLOAT_EQ(piece.GetMissingExpToLevelUp(), 0.f);
    EXPECT_FLOAT_EQ(piece.GetProgressionPercentage(), 1.f);
    EXPECT_EQ(piece.StageLevel(1), 80);
    EXPECT_EQ(piece.StageLevel(100000), 80);

    piece.BreakLevelLimit();
    EXPECT_EQ(piece.GearLevel, 79) << "breaking the limit alone changes no level";
    // Half a point is enough: 8000.5 is past entry 79, which only the limit had been holding back.
    piece.GainGearExperience(0.5f);
    EXPECT_EQ(piece.GearLevel, 80);
    piece.GainGearExperience(1e9f);
    // The table has 99 entries, so 98 is the last index and its threshold, 9900, caps the
    // experience.
    EXPECT_EQ(piece.GearLevel, 98);
    EXPECT_FLOAT_EQ(piece.gearProgressionExp, 9900.f);
}

TEST_F(GearInstanceTest, OneGainAcrossShownLevels8To31StepsEachLevelWithItsAffixesAndUpgrades) {
    GearInstance piece = Piece(700.f);  // shown level 8
    ASSERT_EQ(piece.GearLevel, 7);
    ASSERT_EQ(piece.gearBonuses.size(), 1u);
    std::vector<int> levels;
    std::vector<std::size_t> affixesAt;
    std::vector<int> upgradesAt;
    // Summed over all affixes, because an upgrade may land on any of them.
    const auto upgrades = [&] {
        int n = 0;
        for (const GearBonusInstance& b : piece.gearBonuses) n += b.upgradeTimes;
        return n;
    };
    // The handler reads the piece in the middle of the gain, so each record shows the affixes and
    // upgrades already in place when that level is announced.
    Engine::Connection heard = GameStaticEvents::OnGearLevelUp.Subscribe([&](const std::string& id, int level) {
        EXPECT_EQ(id, "sword-1");
        levels.push_back(level);
        affixesAt.push_back(piece.gearBonuses.size());
        upgradesAt.push_back(upgrades());
    });
    // The total is 3050, which passes the thresholds 100 to 3000 and gives level 30. From level 7
    // that makes 23 events.
    piece.GainGearExperience(3000.f - 700.f + 50.f);  // to shown 31
    EXPECT_EQ(piece.GearLevel, 30);
    ASSERT_EQ(levels.size(), 23u);
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i], static_cast<int>(i) + 8) << "once per level, rising";
    // Shown level = level + 1: affixes at 10, 20, 30; upgrades at 10, 15, 20, 25, 30.
    EXPECT_EQ(affixesAt[10 - 9], 2u);
    // The first event is for shown level 9, so the record of shown level n is at index n - 9.
    EXPECT_EQ(affixesAt[20 - 9], 3u);
    EXPECT_EQ(affixesAt[30 - 9], 4u);
    // The piece was built at shown level 8, and this 0 shows that construction does not make up
    // for the upgrade at shown level 5.
    EXPECT_EQ(upgradesAt[9 - 9], 0);
    EXPECT_EQ(upgradesAt[10 - 9], 1);
    EXPECT_EQ(upgradesAt[15 - 9], 2);
    EXPECT_EQ(upgradesAt[30 - 9], 5);
    EXPECT_FLOAT_EQ(piece.PrimaryStatValue, 10.f + 2.f * 30.f);
    for (const GearBonusInstance& b : piece.gearBonuses) {
        EXPECT_NE(b.stat, Combat::Stats::ATK) << "never the primary stat";
        EXPECT_NE(b.stat, Combat::Stats::LIFESTEAL) << "never another rarity";
    }

    // This passes shown levels 40 to 80, where a fifth affix would appear if the count were not
    // capped.
    piece.GainGearExperience(1e9f);
    EXPECT_EQ(piece.gearBonuses.size(), 4u) << "four at most";
}

// The draw walks the suitable affixes without listing them: each one can come, the last too.
TEST_F(GearInstanceTest, EverySuitableAffixCanBeRolledAndNoOther) {
    std::set<Combat::Stats> rolled;
    for (int i = 0; i < 200; ++i) {
        const GearInstance piece = Piece();
        ASSERT_EQ(piece.gearBonuses.size(), 1u);
        rolled.insert(piece.gearBonuses[0].stat);
    }
    // Comparing whole sets catches both a suitable stat that never came and an unsuitable one that
    // did.
    EXPECT_EQ(rolled, (std::set<Combat::Stats>{Combat::Stats::HP, Combat::Stats::DEF, Combat::Stats::MAG, Combat::Stats::RES,
                                               Combat::Stats::MP}));
}

TEST_F(GearInstanceTest, OnlySoulBoundAffixesAreNeverUpgraded) {
    // Level 3, shown as 4, so the next 100 points reach an upgrade level with nothing left to
    // upgrade.
    GearInstance piece = Piece(300.f);
    for (GearBonusInstance& b : piece.gearBonuses) b.SoulBind();
    Duskreach::Testing::LogCapture log;
    piece.GainGearExperience(100.f);  // shown 5
    EXPECT_TRUE(log.Contains("No upgradable bonuses found"));
    EXPECT_EQ(piece.gearBonuses[0].upgradeTimes, 0);
}

TEST_F(GearInstanceTest, BadGainsAreRefused) {
    GearInstance piece = Piece(250.f);
    Duskreach::Testing::LogCapture log;
    // NaN compares false with every number, so a check for negative gains alone would let it
    // through.
    for (float bad : {-10.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        piece.GainGearExperience(bad);
        EXPECT_FLOAT_EQ(piece.gearProgressionExp, 250.f) << bad;
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "refused"));
}

TEST_F(GearInstanceTest, ExtractingKeepsTheSlotWithTheOldUpgradesOrEmptiesItWhenNothingCanReplaceIt) {
    GearInstance piece = Piece();
    piece.gearBonuses[0].upgradeTimes = 3;
    // A copy is needed, since extracting puts another affix into the same slot.
    const GearBonusInstance old = piece.gearBonuses[0];
    std::optional<GearBonusInstance> taken = piece.ExtractAffix(0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, old);
    ASSERT_EQ(piece.gearBonuses.size(), 1u);
    EXPECT_NE(piece.gearBonuses[0].stat, old.stat);
    EXPECT_EQ(piece.gearBonuses[0].upgradeTimes, 3);
    // The piece has one affix, so index 1 is out of range and gives an empty result.
    EXPECT_FALSE(piece.ExtractAffix(1));

    // With no templates left there is no replacement, so the slot itself has to go.
    GearingManager::Instance().allGearBonuses.clear();
    taken = piece.ExtractAffix(0);
    ASSERT_TRUE(taken) << "the binder still receives the affix";
    EXPECT_TRUE(piece.gearBonuses.empty()) << "no empty affix is left behind";
}

TEST_F(GearInstanceTest, ImbuingAppendsBelowFourAndReplacesAtFourWithACopyOfTheBindersAffix) {
    GearInstance piece = Piece();
    piece.gearBonuses.resize(3, piece.gearBonuses[0]);
    // SPELL_VAMP is not among the fixture's templates, so this affix cannot be mistaken for a
    // rolled one.
    const GearBonusInstance binder(Combat::Stats::SPELL_VAMP, true, true, 4.f, {1.f}, 2, true);
    // Below four affixes the index is ignored: the new one goes to slot 3, not slot 1.
    piece.ImbueAffix(&binder, 1);
    ASSERT_EQ(piece.gearBonuses.size(), 4u);
    EXPECT_EQ(piece.gearBonuses[3], binder);

    GearBonusInstance other = binder;
    other.stat = Combat::Stats::MOVE_SPEED;
    piece.ImbueAffix(&other, 1);
    EXPECT_EQ(piece.gearBonuses[1].stat, Combat::Stats::MOVE_SPEED);
    piece.gearBonuses[1].IncrementValue();
    EXPECT_FLOAT_EQ(other.currentValue, 4.f) << "the binder's own affix is untouched";
    // Slot 4 is past the end and the next call has no affix. Both must leave the piece as it is.
    piece.ImbueAffix(&other, 4);
    piece.ImbueAffix(nullptr, 0);
    EXPECT_EQ(piece.gearBonuses.size(), 4u);
}

TEST_F(GearInstanceTest, AStatTableShorterThanTheLevelGivesItsLastEntry) {
    auto gear = Definition("Ring");
    gear->primaryStatProgression.levels = {3.f, 4.f, 5.f};
    // 5000 experience is level 50, far beyond the three entries, so the last one, 5, applies.
    GearInstance piece = Piece(5000.f, gear);
    EXPECT_FLOAT_EQ(piece.PrimaryStatValue, 5.f);
    // The stat NONE gives 0 even though the table passed in has values.
    EXPECT_FLOAT_EQ(piece.GetStatValue(Combat::Stats::NONE, gear->primaryStatProgression.levels), 0.f);
}

}  // namespace
}  // namespace Duskreach::Gear
