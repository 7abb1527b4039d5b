/*
 * Exercises the daily quests from drawing to claiming, saving and restoring. Tests replace the
 * designer list with one or two known quests, since slots are drawn at random, then push progress
 * in through game events or straight into a slot and read it back from the slot's view.
 * currentQuestIndex picks the slot that rerolls and claims act on. The fixture's clock decides
 * whether a record or a drawn set belongs to today.
 */
#include "meta/quest_manager.h"

#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "meta/quest_item_ui.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Meta {
namespace {

using Foundation::GameStaticEvents;

// Both weights are set to 1, and the quest has exactly one reward, so the random pick of a reward
// has a single outcome. The reward comes by value, so the shared constants keep their own weight.
std::shared_ptr<const QuestData> Quest(std::string id, QuestType type, int target, QuestReward reward = {}) {
    auto q = std::make_shared<QuestData>();
    q->questId = std::move(id);
    q->questDescription = "QuestDefeatEnemies";
    q->questType = type;
    q->questTarget = target;
    q->questWeight = 1.f;
    reward.rewardWeight = 1.f;
    q->questRewards = {reward};
    return q;
}

QuestReward Reward(Dungeon::RewardType type, int quantity, std::string item = {}) {
    QuestReward r;
    r.rewardType = type;
    r.rewardQuantity = quantity;
    r.itemId = std::move(item);
    return r;
}
const QuestReward kRozuvov = Reward(Dungeon::RewardType::Rozuvov, 40);

struct QuestsFixture : ::testing::Test {
    // The clock reads the field at each call, so a test moves time by assigning to now. The lambda
    // holds this fixture's address, which is why the destructor must take it out again.
    QuestsFixture() {
        Engine::LocalTime::SetClock([this] { return now; });
    }
    ~QuestsFixture() override { Engine::LocalTime::SetClock({}); }

    // Only these designer quests, drawn anew.
    void Use(std::vector<std::shared_ptr<const QuestData>> list) {
        // Order matters: drawing reads questDataList, and the dictionary must match it before
        // anything looks a quest up by id. With a single quest in the list, all three slots get
        // that quest.
        quests.questDataList = std::move(list);
        quests.BuildDictionary();
        quests.RefreshQuests();
    }
    // Dereferences without a check, so k must be a slot that exists.
    QuestItemUI& Slot(int k) { return *quests.Slot(k); }
    int Progress(int k) { return Slot(k).QuestData->Progress; }

    Engine::DateTime now = Engine::DateTime::FromParts(2026, 3, 14, 10, 0, 0, 60);
    Engine::World world;
    QuestManager& quests = QuestManager::Instance();
};

TEST_F(QuestsFixture, TheShippedQuestsFillEverySlot) {
    ASSERT_FALSE(quests.questDataList.empty());
    quests.RefreshQuests();
    ASSERT_EQ(quests.questItems.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(Slot(k).HasQuest()) << k;
        EXPECT_FALSE(Slot(k).questDetailsText->text().empty());
        EXPECT_NE(Slot(k).questDetailsText->text().find_first_of("0123456789"), std::string::npos) << "the target is in the text";
    }
}

TEST_F(QuestsFixture, ProgressComesFromTheEventsAndShowsAtMostTheTarget) {
    Use({Quest("kill", QuestType::DefeatEnemies, 25, kRozuvov)});
    // Thirty defeats pass the target of 25, yet the text stops at 25/25.
    for (int i = 0; i < 30; ++i) GameStaticEvents::InvokeEnemyDefeatedEvent({}, {}, 1);
    EXPECT_EQ(Slot(0).questProgressText->text(), "25/25");
    EXPECT_TRUE(Slot(0).Completed());
    EXPECT_TRUE(Slot(0).claimButton->interactable());
    EXPECT_TRUE(Slot(0).questCompleted->activeSelf());

    struct Case {
        QuestType type;
        int target;
        std::function<void()> raise;
        const char* shown;
    };
    // Each case shows which part of its event counts. A sale adds its value, 12345, not the 10
    // items, and is shortened to 12.3K; arriving at floor 3 adds one floor, not three; crafting
    // adds the quantity. A defeat raised with default arguments is no boss, so that quest stays at
    // 0.
    const Case cases[] = {
        {QuestType::SellItems, 50000, [] { GameStaticEvents::InvokeItemSoldEvent({}, 10, 12345); }, "12.3K/50.0K"},
        {QuestType::ClimbFloors, 5, [] { GameStaticEvents::InvokeAdvanceFloorEvent(3, {}); }, "1/5"},
        {QuestType::CraftItems, 5, [] { GameStaticEvents::InvokeCraftSuccessEvent(nullptr, 3); }, "3/5"},
        {QuestType::PropsDestroyed, 5, [] { GameStaticEvents::InvokePropDestroyedEvent(); }, "1/5"},
        {QuestType::DefeatBosses, 5, [] { GameStaticEvents::InvokeEnemyDefeatedEvent({}, {}, 1); }, "0/5"},
    };
    for (const Case& c : cases) {
        Use({Quest("q", c.type, c.target, kRozuvov)});
        c.raise();
        EXPECT_EQ(Slot(0).questProgressText->text(), c.shown) << static_cast<int>(c.type);
    }
}

// The list holds one shared quest, so progress kept in it would show up in every slot. In the
// second half 0 of 0 already counts as completed, and since all three slots draw that quest,
// allCompleted is set by the draw alone, without an event.
TEST_F(QuestsFixture, TwoSlotsWithOneQuestCountApartAndATargetOfZeroIsDoneAtOnce) {
    Use({Quest("floors", QuestType::ClimbFloors, 2)});
    Slot(1).UpdateProgress(1);
    EXPECT_EQ(Progress(0), 0);
    EXPECT_EQ(Progress(1), 1);
    EXPECT_NE(Slot(0).QuestData, Slot(1).QuestData) << "each slot keeps its own copy";

    Use({Quest("free", QuestType::BuyItems, 0, kRozuvov)});
    EXPECT_TRUE(Slot(2).Completed());
    EXPECT_TRUE(quests.allCompleted);
}

TEST_F(QuestsFixture, WithEverySlotCompletedNothingMovesUntilARerollOrANewDay) {
    Use({Quest("floor", QuestType::ClimbFloors, 1)});
    GameStaticEvents::InvokeAdvanceFloorEvent(1, {});
    ASSERT_TRUE(quests.allCompleted);
    GameStaticEvents::InvokeAdvanceFloorEvent(2, {});
    EXPECT_EQ(Progress(0), 1) << "progress stops once every slot is done";

    // Only the list changes here; the slots keep the quest with target 1 until they are drawn
    // again. The reroll replaces slot 0 alone, which clears allCompleted and lets events through.
    // The next floor then takes slot 0 from 0 to 1 and slot 1 from 1 to 2, past its target.
    quests.questDataList = {Quest("floors", QuestType::ClimbFloors, 9)};
    quests.BuildDictionary();
    quests.RerollQuest();
    EXPECT_FALSE(quests.allCompleted);
    GameStaticEvents::InvokeAdvanceFloorEvent(3, {});
    EXPECT_EQ(Progress(0), 1) << "the rerolled slot counts again";
    EXPECT_EQ(Progress(1), 2) << "a completed slot keeps counting too";

    GameStaticEvents::InvokeAdvanceFloorEvent(4, {});
    now = now.AddDays(1);
    // Changing the clock does nothing by itself; this event makes the manager compare the dates.
    GameStaticEvents::InvokeGameEvent("CharInstantiated");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Progress(k), 0) << "a new day draws new quests";
}

TEST_F(QuestsFixture, ThreeRerollsOrAClaimHideTheRerollButton) {
    Use({Quest("kill", QuestType::DefeatEnemies, 1, kRozuvov)});
    quests.ShowQuests();
    world.Step(1.f);
    ASSERT_TRUE(quests.panelShown());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(quests.rerollButton->activeSelf()) << i;
        quests.RerollQuest();
    }
    EXPECT_FALSE(quests.rerollButton->activeSelf());
    // A fourth call is ignored even when it does not come from the hidden button: the count stays
    // at 3.
    quests.RerollQuest();
    EXPECT_EQ(quests.Rerolls(0), 3);

    quests.SrollQuestListDown();
    world.Step(1.f);
    // Rerolls are counted per slot, so the next slot shows the button again.
    EXPECT_EQ(quests.currentQuestIndex, 1);
    EXPECT_TRUE(quests.rerollButton->activeSelf());
    Slot(1).UpdateProgress(1);
    // Sums the gains announced, so a second payout would show as 80 rather than 40.
    int gained = 0;
    Engine::Connection c = GameStaticEvents::OnRozuvovGained.Subscribe([&](int n) { gained += n; });
    quests.RaiseClaimRequest();
    EXPECT_EQ(quests.claimText->text(), "Claim +40 Rozuvov");
    quests.ClaimQuestReward();
    quests.ClaimQuestReward();
    EXPECT_EQ(gained, 40) << "claimed once";
    EXPECT_FALSE(quests.rerollButton->activeSelf());
    EXPECT_TRUE(Slot(1).rewardBlocker->activeSelf());
    EXPECT_FALSE(Slot(1).claimButton->interactable());
    EXPECT_FALSE(quests.claimRequestOpen());
}

// The stub stands in for the advertisement and reports success at once, inside ClaimDoubleReward,
// so no world step is needed. The reward of 3 is paid twice over, giving 6, measured against the
// quantity held before.
TEST_F(QuestsFixture, ADoubledItemRewardAddsTwiceTheQuantity) {
    Items::Items::EnsureInitialized();
    Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
    Use({Quest("kill", QuestType::DefeatEnemies, 1, Reward(Dungeon::RewardType::InventoryItem, 3, "Ore"))});
    const int before = inventories.QuantityInInventory("Ore");
    Slot(0).UpdateProgress(1);
    quests.showRewardedVideo = [](const std::string& placement, std::function<void(bool)> done) {
        EXPECT_EQ(placement, "quest-rewards");
        done(true);
    };
    quests.ClaimDoubleReward();
    quests.showRewardedVideo = nullptr;
    EXPECT_EQ(inventories.QuantityInInventory("Ore"), before + 6);
    EXPECT_TRUE(Slot(0).Claimed());
}

// The request closes and exactly one Error action is raised, but the reward is not used up, so the
// player can still claim it.
TEST_F(QuestsFixture, AFailedAdvertisementLeavesTheQuestClaimable) {
    Use({Quest("kill", QuestType::DefeatEnemies, 1, kRozuvov)});
    Slot(0).UpdateProgress(1);
    quests.RaiseClaimRequest();
    quests.showRewardedVideo = [](const std::string&, std::function<void(bool)> done) { done(false); };
    std::vector<Foundation::UIActionType> actions;
    Engine::Connection c = GameStaticEvents::OnUIAction.Subscribe([&](Foundation::UIActionType a) { actions.push_back(a); });
    quests.ClaimDoubleReward();
    quests.showRewardedVideo = nullptr;
    EXPECT_FALSE(Slot(0).Claimed());
    EXPECT_FALSE(quests.claimRequestOpen());
    EXPECT_EQ(actions, (std::vector<Foundation::UIActionType>{Foundation::UIActionType::Error}));
}

TEST_F(QuestsFixture, TheRecordRestoresTheSameDayAndDrawsAnewOnALaterDay) {
    Use({Quest("kill", QuestType::DefeatEnemies, 5, kRozuvov), Quest("floors", QuestType::ClimbFloors, 2, kRozuvov)});
    // Known slots: kill with progress 3, floors claimed, kill rerolled twice.
    quests.questDataList = {Quest("kill", QuestType::DefeatEnemies, 5, kRozuvov)};
    quests.RefreshQuests();
    // From here three different slots are built by swapping the list between draws: a reroll takes
    // whatever the list holds at that moment. The dictionary is left alone, as it already knows
    // both quests.
    Slot(0).UpdateProgress(3);
    quests.questDataList = {Quest("floors", QuestType::ClimbFloors, 2, kRozuvov)};
    quests.currentQuestIndex = 1;
    quests.RerollQuest();
    Slot(1).UpdateProgress(2);
    quests.ClaimQuestReward();
    quests.currentQuestIndex = 2;
    quests.RerollQuest();
    quests.RerollQuest();
    const std::string record = quests.OnSave();

    // Draws all slots afresh with both quests known, so that what is checked after OnLoad comes
    // from the record and not from slots left as they were.
    quests.questDataList = {Quest("kill", QuestType::DefeatEnemies, 5, kRozuvov), Quest("floors", QuestType::ClimbFloors, 2, kRozuvov)};
    quests.BuildDictionary();
    quests.RefreshQuests();
    now = now.AddSeconds(3600);
    quests.OnLoad(record);
    EXPECT_EQ(Slot(0).QuestData->questId, "kill");
    EXPECT_EQ(Progress(0), 3);
    EXPECT_EQ(Slot(1).QuestData->questId, "floors");
    EXPECT_TRUE(Slot(1).Claimed());
    EXPECT_TRUE(Slot(1).rewardBlocker->activeSelf());
    EXPECT_EQ(Slot(1).QuestData->SelectedReward.rewardQuantity, 40);
    // Slot 1 was rerolled once but reads 3, the limit: a claimed slot has no rerolls left. Slot 2
    // was not claimed and keeps its 2.
    EXPECT_EQ(quests.Rerolls(1), 3);
    EXPECT_EQ(quests.Rerolls(2), 2);
    EXPECT_EQ(Slot(2).QuestData->questId, "floors");

    // The same text is now a day old, so its progress, claims and reroll counts are all dropped.
    now = now.AddDays(1);
    quests.OnLoad(record);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Progress(k), 0) << k;
        EXPECT_FALSE(Slot(k).Claimed()) << k;
        EXPECT_EQ(quests.Rerolls(k), 0) << k;
    }
}

// The record as a document, the way it was first written: the writer's text must stay this.
std::string RecordDocument(QuestManager& quests) {
    Engine::Json data = Engine::Json::object();
    for (int k = 0; k < static_cast<int>(quests.questItems.size()); ++k) {
        const QuestItemUI* view = quests.Slot(k);
        // A slot without a quest gets no key at all, so an empty list yields an empty questsData
        // object. The other keys are slot indexes written as text.
        if (!view || !view->HasQuest()) continue;
        const QuestData& q = *view->QuestData;
        data[std::to_string(k)] = {{"questId", q.questId},
                                   {"progress", q.Progress},
                                   {"claimed", q.Claimed},
                                   {"rewardType", static_cast<int>(q.SelectedReward.rewardType)},
                                   {"rewardQuantity", q.SelectedReward.rewardQuantity},
                                   {"itemRewardId", q.SelectedReward.itemId},
                                   {"soulbinderId", q.SelectedReward.soulbinderId},
                                   {"rerollCount", quests.Rerolls(k)}};
    }
    Engine::Json record = Engine::Json::object();
    record["timeStamp"] = quests._lastCheckTime;
    record["questsData"] = std::move(data);
    return record.dump();
}

TEST_F(QuestsFixture, TheSavedTextIsTheRecordsDocument) {
    // The shipped list is copied into the last case before the loop's first Use replaces it in the
    // manager.
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<const QuestData>> list;
        int progress;
    } cases[] = {
        {"no quest at all", {}, 0},
        {"odd names and numbers",
         {Quest("S\xc3\xa9" "ance \"\xe4\xb8\xad\"", QuestType::DefeatEnemies, 5, Reward(Dungeon::RewardType::Rozuvov, 2147483647, "\xc3\xa9p\xc3\xa9" "e"))},
         2147483647},
        {"the shipped quests", quests.questDataList, 3},
    };
    for (Case& c : cases) {
        Use(c.list);
        // With an empty list slot 0 has no quest to move on.
        if (!c.list.empty()) Slot(0).UpdateProgress(c.progress);
        EXPECT_EQ(quests.OnSave(), RecordDocument(quests)) << c.what;
    }
}

TEST_F(QuestsFixture, ABrokenRecordOrAnUnknownQuestIsReportedAndTheSlotsStayUsable) {
    Use({Quest("kill", QuestType::DefeatEnemies, 5)});
    Slot(0).UpdateProgress(2);
    Testing::LogCapture log;
    // Four ways to fail: text cut short, an array instead of an object, a time that cannot be
    // parsed, and a slot key that is no number. Each is reported once and leaves progress at 2.
    for (const char* text : {"{", "[]", R"({"timeStamp":"yesterday"})", R"({"timeStamp":"2026-03-14T09:00:00+01:00","questsData":{"x":{}}})"}) {
        quests.OnLoad(text);
        EXPECT_EQ(Progress(0), 2) << text;
    }
    EXPECT_EQ(log.Count("Failed to deserialize quest data: "), 4);
    // This record is well formed and dated on the fixture's day, so its slots are read. The
    // unknown id loses its progress of 4 together with the quest, and slot 7, beyond the three
    // that exist, is passed over.
    quests.OnLoad(R"({"timeStamp":"2026-03-14T09:00:00+01:00","questsData":{"0":{"questId":"gone","progress":4},
                     "7":{"questId":"kill","progress":1}}})");
    EXPECT_TRUE(log.Contains("Quest with ID gone not found in quest data list."));
    EXPECT_EQ(Slot(0).QuestData->questId, "kill");
    EXPECT_EQ(Progress(0), 0) << "a random quest replaces the unknown one";
}

}  // namespace
}  // namespace Duskreach::Meta
