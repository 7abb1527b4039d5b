/*
 * Raises combat and movement events on a small entity and checks which conditions its display row
 * holds and how many slots it draws. Each entry is keyed by a condition kind together with a stat,
 * so one stat can have a buff and a debuff at once. Entries and drawn slots are checked
 * separately, because a hidden or overfull row holds more entries than it draws. A global setting,
 * the entity's death and its condition handler can each keep an event from adding an entry.
 */
#include "combat/conditions_display.h"

#include "combat/combat_events.h"
#include "combat/motion_events.h"
#include "engine/core/world.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "tests/support/fighting_entity.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

using Foundation::GameStaticEvents;
using Foundation::SettingsType;
using CT = ConditionType;

class ConditionsDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Foundation::GameSettings::Instance();
        // The setting is global and outlives a test, so it is switched on here whatever ran
        // before.
        GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::ShowConditions, true);
        // The hub and the motion events are stored before Build receives them. The recipe captures
        // by reference and fills the fixture's pointers, which are null until the object is
        // instantiated.
        Engine::ObjectTemplate recipe{"Entity", [&](Engine::Object& root) {
            hub = &root.AddComponent<CombatEvents>();
            motion = &root.AddComponent<MotionEvents>();
            handler = &root.AddComponent<Testing::ConditionHandlerDouble>();
            display = &ConditionsDisplay::Build(root, hub, motion);
        }};
        world.Instantiate(recipe);
        world.Step(0.02f);
    }
    void TearDown() override { GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::ShowConditions, true); }

    void Apply(CT type) { hub->InvokeConditionAppliedEvent(type, 2.f, 0.f, {}, nullptr); }
    // The kinds the row shows, in order.
    std::vector<std::pair<CT, Stats>> Keys() const {
        // Follows the container's own order, which the tests compare with the order of the row.
        // Conditions that concern no stat carry STATE_CONDITION as the second half of the key.
        std::vector<std::pair<CT, Stats>> keys;
        for (const auto& [key, entry] : display->activeConditions()) keys.push_back(key);
        return keys;
    }
    int ShownSlots() const {
        int n = 0;
        for (const ConditionSlot& s : display->conditionDisplayList) n += s.shown ? 1 : 0;
        return n;
    }

    Engine::World world;
    CombatEvents* hub = nullptr;
    MotionEvents* motion = nullptr;
    Testing::ConditionHandlerDouble* handler = nullptr;
    ConditionsDisplay* display = nullptr;
};

TEST_F(ConditionsDisplayTest, CountOtherThanSkipsBothTheKindAndTheStat) {
    Apply(CT::Burn);
    hub->InvokeStatChangeDisplayedEvent(Stats::DEF, 3.f);
    hub->InvokeStatChangeDisplayedEvent(Stats::ATK, -3.f);
    hub->InvokeStatChangeDisplayedEvent(Stats::ATK, 3.f);
    ASSERT_EQ(display->GetUniqueConditionsCount(), 4);
    // Of the four entries the ATK debuff drops out by its kind and the DEF buff by its stat. Burn
    // and the ATK buff remain, which makes 2, although no entry matches both arguments together.
    EXPECT_EQ(display->GetConditionsCountOtherThan(CT::StatDebuff, Stats::DEF), 2);
    EXPECT_EQ(ShownSlots(), 4);
}

TEST_F(ConditionsDisplayTest, StatChangesKeepABuffAndADebuffSideBySideUntilTheStatIsRemoved) {
    // The sign of a change picks the kind, and zero counts as a buff. Two changes of the same sign
    // share one entry, while 5 followed by -5 leaves two.
    const struct {
        float first, second;
        std::vector<std::pair<CT, Stats>> shown;
    } cases[] = {
        {5.f, -5.f, {{CT::StatBuff, Stats::ATK}, {CT::StatDebuff, Stats::ATK}}},
        {0.f, 0.f, {{CT::StatBuff, Stats::ATK}}},
        {-1.f, -4.f, {{CT::StatDebuff, Stats::ATK}}},
    };
    for (const auto& c : cases) {
        hub->InvokeStatChangeDisplayedEvent(Stats::ATK, c.first);
        hub->InvokeStatChangeDisplayedEvent(Stats::ATK, c.second);
        EXPECT_EQ(Keys(), c.shown) << c.first << " then " << c.second;
        // Removal names only the stat, so it takes the buff and the debuff together. The next case
        // relies on this to start from an empty row.
        hub->InvokeStatChangeRemovedEvent(Stats::ATK);
        EXPECT_TRUE(Keys().empty());
        EXPECT_EQ(ShownSlots(), 0);
    }
}

TEST_F(ConditionsDisplayTest, AStatWithoutIconIsWarnedAboutAndTheRowIsStillDrawn) {
    Apply(CT::Freeze);
    Testing::LogCapture log;
    // MP has no icon, so the change is logged and dropped. Freeze, applied before, must keep its
    // entry and its slot.
    hub->InvokeStatChangeDisplayedEvent(Stats::MP, 2.f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Stat: MP. Change: 2. Exception:"));
    EXPECT_EQ(display->GetUniqueConditionsCount(), 1);
    EXPECT_EQ(ShownSlots(), 1);
}

TEST_F(ConditionsDisplayTest, StacksAreWrittenFromTwoUpAndReplaceEarlierValues) {
    // A single stack is left unwritten. The next event finds the same key, so it overwrites the
    // text and the overlay and adds no second entry.
    hub->InvokeStackableConditionAppliedEvent(CT::Bleed, 1, 0.5f);
    EXPECT_EQ(display->conditionDisplayList[0].conditionStacks, "");
    EXPECT_FLOAT_EQ(display->conditionDisplayList[0].overlay, 0.5f);
    hub->InvokeStackableConditionAppliedEvent(CT::Bleed, 2, 0.25f);
    EXPECT_EQ(display->conditionDisplayList[0].conditionStacks, "2");
    EXPECT_FLOAT_EQ(display->conditionDisplayList[0].overlay, 0.25f);
    EXPECT_EQ(display->GetUniqueConditionsCount(), 1);
    hub->InvokeConditionRemovedEvent(CT::Bleed);
    EXPECT_EQ(ShownSlots(), 0);
}

TEST_F(ConditionsDisplayTest, DeathClearsTheRowAndSilencesItUntilTheNextSpawn) {
    Apply(CT::Stun);
    hub->InvokeDestroyEvent(false, 10);
    EXPECT_TRUE(Keys().empty());
    // After the death a condition, a stat change and a change of speed are tried in turn, since
    // each reaches the row through a different event.
    Apply(CT::Burn);
    hub->InvokeStatChangeDisplayedEvent(Stats::DEF, 1.f);
    motion->InvokeMoveSpeedUpdatedEvent(-1.f);
    EXPECT_TRUE(Keys().empty()) << "a dead enemy shows nothing new";
    hub->InvokeEnemySpawnedEvent(nullptr);
    Apply(CT::Burn);
    // Exactly one entry: what arrived while the enemy was dead was dropped, not kept back for the
    // spawn.
    EXPECT_EQ(Keys().size(), 1u);
}

TEST_F(ConditionsDisplayTest, WithTheSettingOffEveryEventLeavesTheRowEmpty) {
    // Switched off after the display was built, so the display has to follow the setting while it
    // runs. TearDown switches it on again for later tests.
    GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::ShowConditions, false);
    Apply(CT::Burn);
    hub->InvokeStackableConditionAppliedEvent(CT::Poison, 3, 0.5f);
    hub->InvokeStatChangeDisplayedEvent(Stats::DEF, 1.f);
    motion->InvokeMoveSpeedUpdatedEvent(2.f);
    EXPECT_TRUE(Keys().empty());
    EXPECT_EQ(ShownSlots(), 0);
}

TEST_F(ConditionsDisplayTest, MoveSpeedAndRefusedConditionsAskTheEntity) {
    // A negative change of speed is shown as Slow, so refusing Slow covers it. The rise in speed
    // further down maps to MoveSpeedUp, which is not refused and therefore appears.
    handler->refused = {CT::Slow, CT::Freeze};
    Apply(CT::Freeze);
    motion->InvokeMoveSpeedUpdatedEvent(-0.5f);
    EXPECT_TRUE(Keys().empty()) << "the entity refuses both";
    motion->InvokeMoveSpeedUpdatedEvent(0.5f);
    EXPECT_EQ(Keys(), (std::vector<std::pair<CT, Stats>>{{CT::MoveSpeedUp, Stats::STATE_CONDITION}}));
    motion->InvokeMoveSpeedResetEvent();
    EXPECT_TRUE(Keys().empty());
}

TEST_F(ConditionsDisplayTest, AnInvisibleEnemyHidesItsRowAndShowsItAgainWhenSeen) {
    Apply(CT::Burn);
    Apply(CT::Poison);
    // Being unseen empties the slots but keeps the entries: both return below without being
    // applied again.
    hub->InvokeEnemyUnTargetableEvent(true, true);
    EXPECT_EQ(ShownSlots(), 0);
    hub->InvokeEnemyUnTargetableEvent(false, false);
    EXPECT_EQ(ShownSlots(), 2);
}

TEST_F(ConditionsDisplayTest, MoreConditionsThanSlotsShowTheFirstOnes) {
    for (CT type : {CT::Burn, CT::Poison, CT::Bleed, CT::Stun, CT::Fear, CT::Root, CT::Sap}) Apply(type);
    // All seven stay counted while the drawing stops at kDefaultSlots, so the test holds only
    // while that constant is at most seven.
    EXPECT_EQ(display->GetUniqueConditionsCount(), 7);
    EXPECT_EQ(ShownSlots(), ConditionsDisplay::kDefaultSlots);
}

// Does without the fixture, because the fixture always adds a condition handler. It also builds
// the display without motion events.
TEST(ConditionsDisplayAloneTest, WithoutAConditionHandlerConditionsAreNotShown) {
    Engine::World world;
    Foundation::GameSettings::Instance();
    // With the setting off the row would be empty for another reason, and the test would say
    // nothing about the handler.
    GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::ShowConditions, true);
    CombatEvents* hub = nullptr;
    ConditionsDisplay* display = nullptr;
    world.Instantiate(Engine::ObjectTemplate{"Entity", [&](Engine::Object& root) {
        hub = &root.AddComponent<CombatEvents>();
        display = &ConditionsDisplay::Build(root, hub, nullptr);
    }});
    Testing::LogCapture log;
    hub->InvokeConditionAppliedEvent(CT::Burn, 1.f, 0.f, {}, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ConditionHandler is null"));
    EXPECT_EQ(display->GetUniqueConditionsCount(), 0);
}

}  // namespace
}  // namespace Duskreach::Combat
