/*
 * Checks the static event hub through which game components talk: duplicate registrations, removal
 * by connection, changes made while an event is being raised, exact matching of names and the load
 * screen callback. Small listeners count calls or write their id to a shared log, so a test can
 * compare who was called and in what order. The events are static and shared by all tests, so the
 * fixture clears the ones used here after each test.
 */
#include "foundation/shared/game_static_events.h"

#include "foundation/shared/account_static_events.h"
#include "foundation/shared/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

// Listens the way game components do: subscribes with a method, compares names exactly.
struct Listener {
    // May stay null, in which case the listener only counts.
    std::vector<std::string>* log = nullptr;
    std::string id;
    int points = 0;
    int revives = 0;

    void OnPoints(int p) {
        points += p;
        if (log) log->push_back(id);
    }
    void OnGameEvent(std::string_view name) {
        // Compares the whole text, so case and spaces matter.
        if (name == Settings::characterRevive) ++revives;
    }
};

class GameStaticEventsTest : public ::testing::Test {
protected:
    // A test that subscribes to a further event needs that event added here, or its handlers would
    // still be registered for the next test.
    void TearDown() override {
        // The hub lives for the whole process; leave it as found.
        GameStaticEvents::OnPointsScored.Clear();
        GameStaticEvents::OnGameEvent.Clear();
        GameStaticEvents::OnLoadScreenRequest.Clear();
        GameStaticEvents::OnLoadScreenRelease.Clear();
        GameStaticEvents::OnBossRoomEnter.Clear();
        GameStaticEvents::OnDungeonMapToggled.Clear();
        GameStaticEvents::OnAbilityReleased.Clear();
        GameStaticEvents::OnToggleableAbilityActivated.Clear();
        GameStaticEvents::OnShowHUD.Clear();
        GameStaticEvents::OnHideHUD.Clear();
        GameStaticEvents::OnTryDestinationTeleport.Clear();
        GameStaticEvents::OnRetraceRewardInfoEvent.Clear();
        GameStaticEvents::OnPassiveSlotRemoveEvent.Clear();
        GameStaticEvents::OnDamageUpgradeEvent.Clear();
        GameStaticEvents::OnGlyphPathRefundEvent.Clear();
        GameStaticEvents::OnControllerCommandAdd.Clear();
    }
    std::vector<std::string> log;
    // Keeps subscriptions alive until the fixture is destroyed. The listeners are locals of a test
    // body and are gone by then, so events may be raised only inside that body.
    Engine::Connections listening;
};

TEST_F(GameStaticEventsTest, DuplicateRunsTwiceAndOneUnsubscribeLeavesOne) {
    Listener a{&log, "a"};
    listening += GameStaticEvents::OnPointsScored.Subscribe(&a, &Listener::OnPoints);
    Engine::Connection second = GameStaticEvents::OnPointsScored.Subscribe(&a, &Listener::OnPoints);
    // Both registrations of the same method run, so 5 is added twice.
    GameStaticEvents::InvokePointsScoredEvent(5);
    EXPECT_EQ(a.points, 10);

    // Gives up one of the two registrations; the next raise adds 5 once, 10 + 5 = 15.
    second.Reset();
    GameStaticEvents::InvokePointsScoredEvent(5);
    EXPECT_EQ(a.points, 15) << "one registration is left and still runs";

    // An empty connection, tied to no event, so resetting it has nothing to remove: the next raise
    // still adds its 1.
    Engine::Connection stranger;
    stranger.Reset();
    GameStaticEvents::InvokePointsScoredEvent(1);
    EXPECT_EQ(a.points, 16) << "removing a handler never subscribed changes nothing";
}

TEST_F(GameStaticEventsTest, AConnectionRemovesItsOwnRegistration) {
    Listener a{&log, "a"}, b{&log, "b"};
    listening += GameStaticEvents::OnPointsScored.Subscribe(&a, &Listener::OnPoints);
    listening += GameStaticEvents::OnPointsScored.Subscribe(&b, &Listener::OnPoints);
    Engine::Connection lastA = GameStaticEvents::OnPointsScored.Subscribe(&a, &Listener::OnPoints);
    // The registrations are a, b, a, and this removes the last one. Had the first a been removed
    // instead, the log would read b, a.
    lastA.Reset();
    GameStaticEvents::InvokePointsScoredEvent(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

// A handler that changes the list of the event it is handling.
struct Meddler {
    Listener* victim = nullptr;
    Listener* newcomer = nullptr;
    std::vector<std::string>* log = nullptr;
    // The handler ends the first two of these and fills the third while the event is being raised.
    Engine::Connection own, victimConnection, newcomerConnection;
    void OnPoints(int) {
        // Logged before the list is changed, so the log shows that the handler ran whatever its
        // changes do.
        log->push_back("meddler");
        victimConnection.Reset();
        newcomerConnection = GameStaticEvents::OnPointsScored.Subscribe(newcomer, &Listener::OnPoints);
        // Ends its own registration from inside its own call, so it runs in one raise only.
        own.Reset();
    }
};

TEST_F(GameStaticEventsTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Listener victim{&log, "victim"}, newcomer{&log, "newcomer"}, last{&log, "last"};
    // The three connections start empty; two are filled below and the third by the handler itself.
    Meddler meddler{&victim, &newcomer, &log, {}, {}, {}};
    // The order of subscription sets up the case: the meddler runs first, the victim's turn is
    // still to come when it is removed, and the last listener shows that the raise carries on past
    // the gap.
    meddler.own = GameStaticEvents::OnPointsScored.Subscribe(&meddler, &Meddler::OnPoints);
    meddler.victimConnection = GameStaticEvents::OnPointsScored.Subscribe(&victim, &Listener::OnPoints);
    listening += GameStaticEvents::OnPointsScored.Subscribe(&last, &Listener::OnPoints);

    GameStaticEvents::InvokePointsScoredEvent(1);
    EXPECT_EQ(log, (std::vector<std::string>{"meddler", "last"}))
        << "the removed handler is not called later in this raise, the added one waits";

    log.clear();
    GameStaticEvents::InvokePointsScoredEvent(1);
    // The meddler and the victim are gone, and the newcomer, having been added later, runs after
    // the listener that was there before it.
    EXPECT_EQ(log, (std::vector<std::string>{"last", "newcomer"}));
}

TEST_F(GameStaticEventsTest, StringChannelMatchesWholeNamesCaseSensitively) {
    Listener a;
    listening += GameStaticEvents::OnGameEvent.Subscribe(&a, &Listener::OnGameEvent);
    // Near misses by case, a space or a missing letter, and the empty name. A comparison that
    // trimmed, ignored case or accepted a prefix would count at least one of them.
    for (const char* near : {"Revive ", "revive", "REVIVE", " Revive", "Reviv", ""})
        GameStaticEvents::InvokeGameEvent(near);
    EXPECT_EQ(a.revives, 0);
    // Names nobody reacts to, as the game raises them.
    for (std::string_view unheard : {Settings::playerAccDataLoaded, Settings::shopRefreshed, Settings::inventoriesLoaded})
        GameStaticEvents::InvokeGameEvent(unheard);
    // Two known names joined make another name, which must not count as a revive either.
    GameStaticEvents::InvokeGameEvent(std::string(Settings::inventoriesLoaded) + std::string(Settings::bagInventory));
    EXPECT_EQ(a.revives, 0);
    GameStaticEvents::InvokeGameEvent(Settings::characterRevive);
    EXPECT_EQ(a.revives, 1);
}

TEST_F(GameStaticEventsTest, LoadScreenRequestWithoutListenerNeverCallsBack) {
    int calls = 0;
    // Nobody is listening, so the request ends here and its callback is never run.
    GameStaticEvents::RequestLoadScreenEvent(std::string(Settings::townLoadScreen), [&](const Engine::Sprite*) { ++calls; });
    EXPECT_EQ(calls, 0);

    std::string asked;
    // Answers at once and with no sprite, since the test only asks whether the callback comes
    // back.
    listening += GameStaticEvents::OnLoadScreenRequest.Subscribe([&](const std::string& name, const LoadScreenCallback& cb) {
        asked = name;
        cb(nullptr);
    });
    GameStaticEvents::RequestLoadScreenEvent("ToTower", [&](const Engine::Sprite*) { ++calls; });
    EXPECT_EQ(asked, "ToTower");
    // One call and not two: the earlier request was not kept for a listener that subscribed later.
    EXPECT_EQ(calls, 1);
}

// The raisers whose names do not follow the rule, each reaching its own event.
TEST_F(GameStaticEventsTest, IrregularRaisersReachTheirEvents) {
    int hits = 0;
    // Accepts any arguments, so a single counter can subscribe to events with different
    // signatures.
    auto count = [&](auto&&...) { ++hits; };
    listening += GameStaticEvents::OnBossRoomEnter.Subscribe(count);
    listening += GameStaticEvents::OnDungeonMapToggled.Subscribe(count);
    listening += GameStaticEvents::OnAbilityReleased.Subscribe(count);
    listening += GameStaticEvents::OnToggleableAbilityActivated.Subscribe(count);
    listening += GameStaticEvents::OnShowHUD.Subscribe(count);
    listening += GameStaticEvents::OnHideHUD.Subscribe(count);
    listening += GameStaticEvents::OnTryDestinationTeleport.Subscribe(count);
    listening += GameStaticEvents::OnLoadScreenRequest.Subscribe(count);
    listening += GameStaticEvents::OnLoadScreenRelease.Subscribe(count);
    listening += GameStaticEvents::OnRetraceRewardInfoEvent.Subscribe(count);
    listening += GameStaticEvents::OnPassiveSlotRemoveEvent.Subscribe(count);
    listening += GameStaticEvents::OnDamageUpgradeEvent.Subscribe(count);
    listening += GameStaticEvents::OnGlyphPathRefundEvent.Subscribe(count);

    GameStaticEvents::InvokeBossRoomEnter(2);
    GameStaticEvents::InvokeMapToggledEvent();
    GameStaticEvents::InvokeAbilityRealeasedEvent(Player::SkillAction::A);
    GameStaticEvents::InvokeToggleableAbilityEvent("Sprint", true, Player::SkillAction::Sprint);
    GameStaticEvents::InvokeShowHUD(UI::HudCategory::Gear);
    GameStaticEvents::InvokeHideHUD(UI::HudCategory::Gear);
    // Null pointers will do here and below, because the counter never looks at its arguments.
    GameStaticEvents::InvokeDestinationTeleportEvent(nullptr, Meta::ActiveScene::GuildHall, "Hall");
    GameStaticEvents::RequestLoadScreenEvent("Castle", [](const Engine::Sprite*) {});
    GameStaticEvents::ReleaseLoadingScreenEvent("Castle");
    GameStaticEvents::InvokeRetraceRewardInfoEvent(nullptr);
    GameStaticEvents::InvokePassiveSlotRemoveEvent("Lifeline");
    GameStaticEvents::InvokeDamageUpgradeEvent("BraveMarks", nullptr);
    GameStaticEvents::InvokeGlyphPathRefundEvent(nullptr);
    // Thirteen raises with one hit each; a raiser that reached an event without the counter would
    // leave the total lower.
    EXPECT_EQ(hits, 13);

}

TEST_F(GameStaticEventsTest, EventsNobodyRaisesStillWork) {
    GameStaticEvents::InvokeHoverInteractableEvent(nullptr);  // no handler: nothing happens
    int added = 0;
    listening += GameStaticEvents::OnControllerCommandAdd.Subscribe([&](UI::IControllerCommand*) { ++added; });
    // The null command is passed on to the handler like any other, so the count still goes up.
    GameStaticEvents::InvokeControllerCommandAddEvent(nullptr);
    EXPECT_EQ(added, 1);
    // No handler is subscribed in this test, so the call only has to return.
    AccountStaticEvents::InvokeCharacterUnlockedEvent("warrior");
}

}  // namespace
}  // namespace Duskreach::Foundation
