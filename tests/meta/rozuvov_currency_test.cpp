/*
 * Covers the currency balance and the two ways it is shown. The balance changes by direct calls or
 * by gained and spent events, and each accepted change is announced with the new balance, which
 * the fixture collects in order. The UI tests check the number format and a counter that shows the
 * run's sum from the statistics instead of the balance.
 */
#include "meta/rozuvov_currency.h"

#include "engine/canvas/text.h"
#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "meta/rozuvov_ui.h"
#include "meta/statistics_manager.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Duskreach::Economy {
namespace {

using Foundation::GameStaticEvents;

struct CurrencyFixture : ::testing::Test {
    Engine::World world;
    RozuvovCurrency& currency = RozuvovCurrency::Instance();
    std::vector<int> announced;
    Engine::Connection listening = GameStaticEvents::OnRozuvovBalanceChanged.Subscribe([this](int b) { announced.push_back(b); });
};

// Payment is all or nothing: 301 of 300 is refused and takes nothing. Negative amounts are refused
// in both directions, so the announcements are 300, then 0 for the payment, then 0 for the gain of
// nothing.
TEST_F(CurrencyFixture, PaysOnlyWhatTheBalanceHoldsAndAnnouncesEveryChange) {
    currency.AddRozuvov(300);
    EXPECT_FALSE(currency.RemoveRozuvov(301));
    EXPECT_EQ(currency.Rozuvov, 300);
    EXPECT_TRUE(currency.RemoveRozuvov(300));
    EXPECT_EQ(currency.Rozuvov, 0);
    EXPECT_FALSE(currency.RemoveRozuvov(-5));
    currency.AddRozuvov(-1);
    currency.AddRozuvov(0);
    EXPECT_EQ(announced, (std::vector<int>{300, 0, 0})) << "a refused amount announces nothing, a zero gain does";
    EXPECT_TRUE(currency.CanAfford(0));
    EXPECT_TRUE(currency.CanAfford(-10));
    EXPECT_FALSE(currency.CanAfford(1));
}

TEST_F(CurrencyFixture, EarningsAndSpendingArriveAsEventsAndAGainStopsAtTheLargestBalance) {
    GameStaticEvents::InvokeRozuvovGainedEvent(500);
    GameStaticEvents::InvokeRozuvovSpentEvent(800);  // more than held: nothing is taken
    GameStaticEvents::InvokeRozuvovSpentEvent(200);
    EXPECT_EQ(currency.Rozuvov, 300);
    // The balance is 300 here, so a plain addition would overflow int; the gain is cut off at the
    // maximum instead.
    currency.AddRozuvov(std::numeric_limits<int>::max());
    EXPECT_EQ(currency.Rozuvov, std::numeric_limits<int>::max());
}

TEST_F(CurrencyFixture, TheRecordIsTheBareNumberAndABrokenOneIsReportedWithoutTouchingTheBalance) {
    currency.AddRozuvov(2500);
    EXPECT_EQ(currency.OnSave(), "2500");
    EXPECT_EQ(currency.GetGuid(), "TestPlayerID_Rozuvov");
    currency.OnLoad("1234");
    EXPECT_EQ(currency.Rozuvov, 1234);
    EXPECT_EQ(announced.back(), 1234);

    int failures = 0;
    Engine::Connection failed = Engine::SaveSystem::OnStoreEvent().Subscribe([&](const std::string& e) {
        if (e == Engine::SaveSystem::kLoadFailed) ++failures;
    });
    // A string, a fraction, unfinished JSON and a negative number. The last parses as an integer
    // but is no valid balance. Each must also raise the load-failed event once, hence four.
    for (const char* broken : {"\"lots\"", "12.5", "{", "-40"}) {
        Testing::LogCapture log;
        currency.OnLoad(broken);
        EXPECT_EQ(currency.Rozuvov, 1234) << broken;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to deserialize Rozuvov currency: ")) << broken;
    }
    EXPECT_EQ(failures, 4);
}

TEST(RozuvovUITest, FormatsTheBalanceInThousandsAndMillionsFromTheirThresholds) {
    // Grouped digits run up to 99,999 and thousands begin at 100,000. The unit is chosen before
    // rounding, so 9,999,999 stays in thousands and 9999.999 rounds to 10000.00K.
    const std::pair<int, const char*> cases[] = {{0, "0"},           {1234, "1,234"},       {99999, "99,999"},
                                                 {100000, "100.00K"}, {150000, "150.00K"},  {9999999, "10000.00K"},
                                                 {12500000, "12.50M"}};
    for (auto [balance, shown] : cases) EXPECT_EQ(RozuvovUI::FormatBalance(balance), shown) << balance;
}

TEST(RozuvovUITest, TheRunCounterShowsTheRunTotalAfterThePickupIsCounted) {
    Engine::World world;
    world.CreateObject("StatisticsManager").AddComponent<Meta::StatisticsManager>();
    Engine::Object& holder = world.CreateObject("Counter");
    auto& text = holder.AddComponent<Engine::Text>();
    auto& counter = holder.AddComponent<RozuvovUI>();
    counter.balanceText = &text;
    // Selects the run counter, which needs the StatisticsManager created above as the source of
    // its sum: 40 + 8 = 48.
    counter.dropped = true;
    world.Step(0.02f);
    GameStaticEvents::InvokeRozuvovPickedEvent(40);
    GameStaticEvents::InvokeRozuvovPickedEvent(8);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(text.text(), "48") << "the event carries one pickup; the counter shows the run's sum";
}

}  // namespace
}  // namespace Duskreach::Economy
