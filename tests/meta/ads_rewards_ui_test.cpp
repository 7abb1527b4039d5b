/*
 * Tests the reward wheel: what a spin costs, when a new set of rewards is drawn and revealed, and
 * how paid spins, video spins and saved records change its state. A spin first reveals any new set
 * slot by slot, then turns the wheel, and counts towards the price of the next. The wheel tests
 * drive this by stepping the world, while the wall clock is a fake that moves only when a test
 * sets it. Random numbers are seeded to keep runs repeatable.
 */
#include "meta/ads_rewards_ui.h"

#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/utils.h"
#include "items/town_payments.h"
#include "meta/ads_reward_slot_ui.h"
#include "meta/rozuvov_currency.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace Duskreach::Meta {
namespace {

using Foundation::GameStaticEvents;

AdsRewardSO Reward(std::string name, Gear::Rarity rarity = Gear::Rarity::Common) {
    AdsRewardSO reward;
    reward.name = std::move(name);
    reward.rarity = rarity;
    return reward;
}

// Both bounds are inclusive, so equal values give a fixed amount.
AdsRewardSO Rozuvov(std::string name, int low, int high) {
    AdsRewardSO reward = Reward(std::move(name));
    reward.rozuvovReward = true;
    reward.rozuvovAmountMin = low;
    reward.rozuvovAmountMax = high;
    return reward;
}

TEST(AdsRewardsCostTest, FourFreeSpinsThenDoubling) {
    struct Case {
        // The fifth spin costs the base of 100 and each later one twice the one before: after 7
        // spins 100 * 2^3 = 800, after 10 spins 100 * 2^6 = 6400. At 60 the product no longer fits
        // an int, and the cost must stop at the largest value instead of wrapping round.
        int spins, cost;
    } cases[] = {{0, 0}, {3, 0}, {4, 100}, {5, 200}, {7, 800}, {10, 6400}, {60, std::numeric_limits<int>::max()}};
    for (const Case& c : cases) EXPECT_EQ(AdsRewardsUI::SpinCost(c.spins, 100), c.cost) << c.spins << " spins";
}

TEST(AdsRewardsCostTest, RevealTimeGrowsWithRarity) {
    struct Case {
        Gear::Rarity rarity;
        float seconds;
    } cases[] = {{Gear::Rarity::Common, 0.4f}, {Gear::Rarity::Legendary, 2.4f}, {Gear::Rarity::Supreme, 2.8f}};
    for (const Case& c : cases) {
        AdsRewardSO reward;
        reward.rarity = c.rarity;
        EXPECT_FLOAT_EQ(reward.BurnDuration(), c.seconds);
    }
}

TEST(AdsRewardsGrantTest, RozuvovRewardDrawsFromTheWholeRangeBothEndsIncluded) {
    Engine::Random::InitState(7);
    const AdsRewardSO reward = Rozuvov("Pouch", 50, 100);
    // Both start outside the range of 50 to 100, so the first amount replaces them.
    int low = 1000, high = 0;
    Engine::Connection c = GameStaticEvents::OnRozuvovGained.Subscribe([&](int amount) {
        low = std::min(low, amount);
        high = std::max(high, amount);
    });
    // There are 51 possible amounts, so 3000 draws make it all but certain that both ends turn up.
    for (int i = 0; i < 3000; ++i) reward.ProcessReward();
    EXPECT_EQ(low, 50);
    EXPECT_EQ(high, 100);
}

TEST(AdsRewardsGrantTest, AnUnknownIdStopsTheKindsAfterIt) {
    // This reward has two kinds, an item and 5 Rozuvov. The item comes first, and since its id is
    // not found the Rozuvov must not be paid either.
    AdsRewardSO reward = Rozuvov("Broken", 5, 5);
    reward.itemReward = true;
    reward.itemId = "NoSuchItem";
    AdsRewardSO::grant = [](AdsRewardSO::Kind, const std::string&, bool) { return std::optional<AdsRewardSO::Granted>{}; };
    int gained = 0;
    Engine::Connection c = GameStaticEvents::OnRozuvovGained.Subscribe([&](int amount) { gained += amount; });
    Testing::LogCapture log;
    reward.ProcessReward();
    // The grant hook is static and would otherwise stay in place for later tests.
    AdsRewardSO::grant = nullptr;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Broken: Item with ID NoSuchItem not found in the inventory."));
    EXPECT_EQ(gained, 0);
}

struct WheelFixture : ::testing::Test {
    static constexpr std::int64_t kStart = 1'800'000'000;
    std::int64_t now = kStart;
    Engine::World world;
    Economy::RozuvovCurrency& currency = Economy::RozuvovCurrency::Instance();
    AdsRewardsUI* wheel = nullptr;

    void SetUp() override {
        // The clock reads this fixture's now, so TearDown must remove it before the fixture is
        // destroyed.
        Engine::WallClock::SetFake([this] { return now; });
        Engine::Random::InitState(3);
        // The tests that check an exact balance count on these 100000 being all there is.
        currency.AddRozuvov(100000);
        wheel = &MakeWheel(world);
        world.Step(0.02f);
    }
    void TearDown() override { Engine::WallClock::SetFake(nullptr); }

    // All rewards share one rarity, so every slot takes the same time to reveal. Two rewards have
    // to fill four slots, so repeats are expected.
    static AdsRewardsDef Definition(Gear::Rarity rarity) {
        AdsRewardsDef def;
        def.numberSpinsToReset = 3;
        // The three phases are kept to 0.2 s each so that a spin ends after few steps.
        def.initialTime = def.cruiseTime = def.endTime = 0.2f;
        def.initialSpeed = 1000.f;
        def.maxSpeed = 2000.f;
        def.rewards = {{rarity, {Reward("A", rarity), Reward("B", rarity)}}};
        def.rarityWeights = {{rarity, 1}};
        return def;
    }

    static AdsRewardsUI& MakeWheel(Engine::World& w, Gear::Rarity rarity = Gear::Rarity::Common) {
        Engine::Object& root = w.CreateObject("Wheel");
        root.AddComponent<Engine::RectTransform>();
        auto& ui = root.AddComponent<AdsRewardsUI>();
        ui.Configure(Definition(rarity));
        for (int i = 0; i < 4; ++i) {
            Engine::Object& s = w.CreateObject("Slot" + std::to_string(i), &root);
            s.AddComponent<Engine::RectTransform>(Engine::RectTransformDef{.anchoredPosition = {100.f * static_cast<float>(i), 0.f}});
            auto& slot = s.AddComponent<AdsRewardSlotUI>();
            Engine::Object& cover = w.CreateObject("Cover", &s);
            cover.AddComponent<Engine::RectTransform>();
            slot.rewardCover = &cover.AddComponent<Engine::Image>();
            ui.adsRewardSlots.emplace_back(&slot);
        }
        return ui;
    }

    bool Revealing(const AdsRewardsUI& w) const {
        return std::any_of(w.adsRewardSlots.begin(), w.adsRewardSlots.end(), [](const auto& s) { return s->revealing(); });
    }
    // Steps the world until the wheel stops, for at most 3000 * 0.02 = 60 s of game time, so a
    // wheel that never stops fails the test instead of hanging it.
    void FinishSpin(AdsRewardsUI& w) {
        for (int i = 0; i < 3000 && w.spinning(); ++i) world.Step(0.02f);
        ASSERT_FALSE(w.spinning());
    }
};

TEST_F(WheelFixture, ANewSetIsDrawnAtTheFirstSpinAndEveryThirdAfter) {
    wheel->OpenAdsRewardsWindow();
    for (int n = 0; n <= 6; ++n) {
        wheel->SpinRewards();
        // A running reveal is the sign of a new set. It is checked straight after the call, before
        // stepping lets it finish; spins 0, 3 and 6 must show it.
        EXPECT_EQ(Revealing(*wheel), n % 3 == 0) << "spin counted " << n;
        FinishSpin(*wheel);
    }
    EXPECT_EQ(wheel->currentSpins(), 7);
    // Of the seven spins the first four are free, and the other three cost 100, 200 and 400.
    EXPECT_EQ(currency.Rozuvov, 100000 - 100 - 200 - 400);
}

TEST_F(WheelFixture, DuringASpinTheWindowStaysAndNoSecondSpinIsPaid) {
    wheel->OpenAdsRewardsWindow();
    // Uses up the free spins, so the next one has a price and a double charge would show in the
    // balance.
    for (int n = 0; n < 4; ++n) {
        wheel->SpinRewards();
        FinishSpin(*wheel);
    }
    const int balance = currency.Rozuvov;
    wheel->SpinRewards();
    ASSERT_TRUE(wheel->spinning());
    EXPECT_EQ(currency.Rozuvov, balance - 100);
    // A call during a spin is dropped: it takes nothing and adds nothing to the count, which ends
    // at 5 and not 6.
    wheel->SpinRewards();
    EXPECT_EQ(currency.Rozuvov, balance - 100);
    EXPECT_FALSE(wheel->CloseAdsRewardsWindow());
    FinishSpin(*wheel);
    EXPECT_EQ(wheel->currentSpins(), 5);
    EXPECT_TRUE(wheel->CloseAdsRewardsWindow());
}

TEST_F(WheelFixture, TheCountStartsOverWhenOpenedMoreThanTwoHoursIntoThePeriod) {
    wheel->OpenAdsRewardsWindow();
    for (int n = 0; n < 5; ++n) {
        wheel->SpinRewards();
        FinishSpin(*wheel);
    }
    ASSERT_TRUE(wheel->CloseAdsRewardsWindow());
    // Opening the window at 119 minutes keeps the count and does not restart the period. If it
    // did, the opening at 121 minutes would be only two minutes in and would keep the count as
    // well.
    now = kStart + 119 * 60;
    wheel->OpenAdsRewardsWindow();
    EXPECT_EQ(wheel->currentSpins(), 5);
    EXPECT_EQ(wheel->currentCost(), 200);
    wheel->CloseAdsRewardsWindow();
    now = kStart + 121 * 60;
    wheel->OpenAdsRewardsWindow();
    EXPECT_EQ(wheel->currentSpins(), 0);
    EXPECT_EQ(wheel->currentCost(), 0);
}

TEST_F(WheelFixture, TheSpinStartsAfterTheSlowestReveal) {
    AdsRewardsUI& legendary = MakeWheel(world, Gear::Rarity::Legendary);
    world.Step(0.02f);
    legendary.OpenAdsRewardsWindow();
    legendary.SpinRewards();
    // A legendary reveal takes 2.4 s. The first loop stops shortly before that and the second goes
    // past it, so the two checks stand on either side of the end.
    for (float t = 0.f; t < 2.3f; t += 0.02f) world.Step(0.02f);
    EXPECT_TRUE(Revealing(legendary)) << "a legendary slot is still burning after 2.3 s";
    for (float t = 0.f; t < 0.2f; t += 0.02f) world.Step(0.02f);
    EXPECT_FALSE(Revealing(legendary));
    EXPECT_TRUE(legendary.spinning());
    FinishSpin(legendary);
}

TEST_F(WheelFixture, AReloadedSetIsRevealedAtTheFirstSpinAndAnUnreadableOneIsRedrawn) {
    wheel->OpenAdsRewardsWindow();
    wheel->SpinRewards();
    FinishSpin(*wheel);
    wheel->SpinRewards();
    FinishSpin(*wheel);
    // Two spins have been made, so the next is not one that would normally draw a set. A reveal
    // after loading therefore comes from the load itself.
    const std::string record = wheel->OnSave();
    const std::vector<AdsRewardSO> set = wheel->rewards();

    // The second wheel lives in its own world and gets nothing from the first but the saved
    // record.
    Engine::World town;
    AdsRewardsUI& again = MakeWheel(town);
    town.Step(0.02f);
    again.OnLoad(record);
    EXPECT_EQ(again.currentSpins(), 2);
    again.OpenAdsRewardsWindow();
    again.SpinRewards();
    EXPECT_TRUE(Revealing(again)) << "the saved set is shown slot by slot before the spin";
    ASSERT_EQ(again.rewards().size(), set.size());
    for (std::size_t i = 0; i < set.size(); ++i) EXPECT_EQ(again.rewards()[i].name, set[i].name);

    Engine::World broken;
    AdsRewardsUI& fresh = MakeWheel(broken);
    broken.Step(0.02f);
    Testing::LogCapture log;
    // The record names a reward that the definition lacks, so its set cannot be restored. The next
    // spin must draw four new rewards, one for each slot.
    fresh.OnLoad(R"({"spins":2,"rewards":["NoSuchReward"],"lastSpinTime":"2027-01-15T08:00:00+00:00"})");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Error loading AdsRewards data: "));
    fresh.OpenAdsRewardsWindow();
    fresh.SpinRewards();
    EXPECT_TRUE(Revealing(fresh)) << "with no set to show, the spin draws one";
    EXPECT_EQ(fresh.rewards().size(), 4u);
}

// The video stands in for the Rozuvov: only a video watched to its end spins, and then for free.
TEST_F(WheelFixture, AWatchedVideoSpinsForFreeAndASkippedOneGrantsNothing) {
    std::vector<std::string> placements;
    std::function<void()> finish, skip;
    // Stands in for the video player: it keeps both callbacks so that the test decides when and
    // how a video ends. It refers to local variables, so it is set back to null before the test
    // returns.
    Items::TownPayments::showRewardedVideo = [&](const std::string& placement, std::function<void()> ok, std::function<void()> fail) {
        placements.push_back(placement);
        finish = std::move(ok);
        skip = std::move(fail);
    };
    std::vector<std::string> popups;
    Engine::Connection c = GameStaticEvents::OnRequestMessage.Subscribe([&](RequestType type, const std::string& text) {
        if (type == RequestType::PopupMessage) popups.push_back(text);
    });
    int granted = 0;
    Engine::Connection g = GameStaticEvents::OnRozuvovGained.Subscribe([&](int amount) { granted += amount; });
    wheel->OpenAdsRewardsWindow();
    for (int n = 0; n < 4; ++n) {
        wheel->SpinRewards();
        FinishSpin(*wheel);
    }
    const int balance = currency.Rozuvov;
    ASSERT_EQ(wheel->currentCost(), 100);

    // Each row continues from the last. A skipped video leaves the count alone and adds one
    // message; a watched one adds a spin and no message.
    struct Case {
        bool watched;
        int spinsAfter;
        std::size_t popupsAfter;
    } cases[] = {{false, 4, 1}, {true, 5, 1}, {false, 5, 2}, {true, 6, 2}};
    for (const Case& step : cases) {
        wheel->WatchAdAndSpin();
        ASSERT_TRUE(finish && skip);
        EXPECT_FALSE(wheel->CloseAdsRewardsWindow()) << "the window stays while the video plays";
        // With a video pending, a paid spin and a second request are both dropped; otherwise the
        // balance would fall or another placement would be recorded.
        wheel->SpinRewards();
        wheel->WatchAdAndSpin();
        // The loop runs over the array by reference, so the pointer difference is the row's index.
        EXPECT_EQ(placements.size(), static_cast<std::size_t>(&step - cases) + 1) << "one video per request";
        // The chosen callback is copied and both are cleared before it runs. In the next row they
        // can be set only by a new request.
        auto answer = step.watched ? finish : skip;
        finish = skip = nullptr;
        answer();
        if (step.watched) {
            EXPECT_TRUE(wheel->spinning());
            FinishSpin(*wheel);
        }
        EXPECT_FALSE(wheel->spinning());
        EXPECT_EQ(wheel->currentSpins(), step.spinsAfter);
        EXPECT_EQ(popups.size(), step.popupsAfter);
        EXPECT_EQ(currency.Rozuvov, balance) << "a video spin takes no Rozuvov, a refused paid one neither";
    }
    Items::TownPayments::showRewardedVideo = nullptr;
    EXPECT_EQ(placements.front(), AdsRewardsUI::kVideoPlacement);
    EXPECT_EQ(popups.front(), Foundation::Utils::LocalizeString("LoadAdError", "UI_Strings"));
    EXPECT_TRUE(wheel->CloseAdsRewardsWindow());
}

}  // namespace
}  // namespace Duskreach::Meta
