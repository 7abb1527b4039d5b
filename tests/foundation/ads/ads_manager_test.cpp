/*
 * Checks the path of a rewarded video from the consent question to the reward or failure callback.
 * The ads manager asks for consent once, starts the video service after the answer, and then turns
 * the service's events into the callbacks of the current request. While a video is open, game time
 * stands still and a blocker covers the screen. Most tests plug in a fake service and fire its
 * events by hand; the last uses the game's own countdown panel. Preferences, user folder and time
 * scale are shared by the process, so the fixture restores them.
 */
#include "foundation/ads/ads_manager.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/save/preferences.h"
#include "engine/save/user_folder.h"
#include "foundation/ads/local_rewarded_video.h"
#include "foundation/ads/rewarded_video_service.h"
#include "foundation/shared/game_static_events.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

// A service that answers when the test says so.
class FakeVideos : public IRewardedVideoService {
public:
    // Metadata and user id go into one list, so a test can compare their order as well as their
    // values.
    void SetMetaData(const std::string& key, const std::string& value) override { calls.push_back("meta " + key + "=" + value); }
    void SetUserId(const std::string& id) override { calls.push_back("user " + id); }
    void SetConsent(bool c) override { consent = c; }
    void Init(const std::string&) override { started = true; }
    bool IsRewardedVideoAvailable() const override { return available; }
    void ShowRewardedVideo(const std::string& placement) override { shown.push_back(placement); }

    std::vector<std::string> calls, shown;
    bool consent = false, started = false, available = true;
};

class AdsManagerTest : public ::testing::Test {
protected:
    // The user folder is set before the preferences are reset, so that the reset already works
    // with the temporary folder.
    AdsManagerTest() {
        Engine::UserFolder::Set(folder.path());
        Engine::Preferences::Reset();
    }
    ~AdsManagerTest() override {
        Engine::Preferences::Reset();
        Engine::UserFolder::Set({});
        // A test that breaks off with a video open would leave time stopped for those after it.
        Engine::Time::SetTimeScale(1.f);
    }
    AdsManager& Start(IRewardedVideoService* service) {
        AdsManager& ads = AdsManager::Instance();
        ads.service = service;
        return ads;
    }
    // One frame is 0.02 s, so 20 frames give a fade 0.4 s to finish.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }

    Testing::TempFolder folder;
    FakeVideos videos;  // outlives the world, whose ads manager lets go of it
    Engine::World world;
};

TEST_F(AdsManagerTest, FirstStartAsksAfterTheAtlasAndStartsTheServiceOnlyOnceAnswered) {
    AdsManager& ads = Start(&videos);
    Frames(5);
    EXPECT_FALSE(ads.consentWindowShown()) << "waits for the interface sprites";
    GameStaticEvents::InvokeGameEvent("UIAtlasLoaded");
    Frames(20);
    ASSERT_TRUE(ads.consentWindowShown());
    EXPECT_FALSE(videos.started);

    // Starts as true so that the expected false proves the event really came.
    bool toggled = true;
    auto c = GameStaticEvents::OnSettingsToggled.Subscribe([&](SettingsType type, bool on) {
        if (type == SettingsType::AdsDataConsent) toggled = on;
    });
    // Declined: the toggle stays off.
    ads.consentButton->onClick.Invoke();
    // That the question was answered is stored apart from the answer itself. Here the player
    // declined, giving 1 and 0, so the next start need not ask again.
    EXPECT_EQ(Engine::Preferences::GetInt(AdsManager::HAS_SET_CONSENT_KEY), 1);
    EXPECT_EQ(Engine::Preferences::GetInt(AdsManager::CONSENT_KEY), 0);
    EXPECT_FALSE(toggled);
    // The service starts in the frames after the click, with the refusal passed on.
    Frames(2);
    EXPECT_TRUE(videos.started);
    EXPECT_FALSE(videos.consent);
    EXPECT_EQ(videos.calls, (std::vector<std::string>{"meta do_not_sell=true", "meta is_child_directed=false",
                                                      "meta Meta_Mixed_Audience=true", "user duskreach-player"}));
    Frames(20);
    EXPECT_FALSE(ads.consentWindowShown());
}

// With an answer already stored, the service starts without a window, and the stored yes reaches
// it.
TEST_F(AdsManagerTest, ALaterStartAsksNothingAndPassesTheStoredConsent) {
    Engine::Preferences::SetInt(AdsManager::HAS_SET_CONSENT_KEY, 1);
    Engine::Preferences::SetInt(AdsManager::CONSENT_KEY, 1);
    AdsManager& ads = Start(&videos);
    GameStaticEvents::InvokeGameEvent("UIAtlasLoaded");
    Frames(3);
    EXPECT_FALSE(ads.consentWindowShown());
    EXPECT_TRUE(videos.started);
    EXPECT_TRUE(videos.consent);
    // The settings screen's toggle reaches the service from then on.
    GameStaticEvents::InvokeSettingsToggledEvent(SettingsType::AdsDataConsent, false);
    EXPECT_FALSE(videos.consent);
}

TEST_F(AdsManagerTest, WithoutAVideoTheFailureRunsAtOnceAndNoBlockerShows) {
    Engine::Preferences::SetInt(AdsManager::HAS_SET_CONSENT_KEY, 1);
    AdsManager& ads = Start(&videos);
    Frames(3);
    // Switched off after the start, so the service is running and merely has no video to offer.
    videos.available = false;
    int failed = 0, granted = 0;
    ads.ShowRewardedVideo("craft-item", [&] { ++granted; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1) << "inside the call";
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(videos.shown.empty());
    EXPECT_FALSE(ads.blockerCanvGr->object().activeSelf());
}

// A new request replaces the callbacks of the one before, which then hears neither success nor
// failure, although both videos were passed to the service.
TEST_F(AdsManagerTest, TheOutcomeGoesToTheNewestCallerAndTheGamePausesWhileTheVideoIsOpen) {
    Engine::Preferences::SetInt(AdsManager::HAS_SET_CONSENT_KEY, 1);
    AdsManager& ads = Start(&videos);
    Frames(3);
    std::vector<std::string> heard;
    ads.ShowRewardedVideo("spin-rewards", [&] { heard.push_back("first ok"); }, [&] { heard.push_back("first failed"); });
    ads.ShowRewardedVideo("entrance-toll", [&] { heard.push_back("second ok"); }, [&] { heard.push_back("second failed"); });
    EXPECT_EQ(videos.shown, (std::vector<std::string>{"spin-rewards", "entrance-toll"}));
    EXPECT_TRUE(ads.blockerCanvGr->object().activeSelf());

    videos.onAdOpened();
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
    Frames(20);
    // Reaching full alpha at time scale 0 means the fade must run on unscaled time.
    EXPECT_FLOAT_EQ(ads.blockerCanvGr->alpha, 1.f) << "the blocker fades in while time stands still";
    videos.onAdRewarded("entrance-toll");
    // Closing follows a reward as well, so it must not count as a failure once the reward has been
    // given.
    videos.onAdClosed();
    EXPECT_EQ(heard, (std::vector<std::string>{"second ok"}));
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
    Frames(20);
    EXPECT_FALSE(ads.blockerCanvGr->object().activeSelf());
    // A late second answer finds no callbacks.
    videos.onAdShowFailed("late");
    EXPECT_EQ(heard.size(), 1u);
}

// The game's own stand-in: a countdown panel that rewards at its end and fails when closed early.
TEST_F(AdsManagerTest, TheLocalStandInRewardsAfterItsCountdownAndFailsWhenClosedEarly) {
    Engine::Preferences::SetInt(AdsManager::HAS_SET_CONSENT_KEY, 1);
    // No service is set here, so the manager supplies its own within the first frames.
    AdsManager& ads = AdsManager::Instance();
    Frames(3);
    auto* local = dynamic_cast<LocalRewardedVideo*>(ads.service);
    ASSERT_NE(local, nullptr);
    local->countdownSeconds = 1.f;
    int granted = 0, failed = 0;
    ads.ShowRewardedVideo("craft-item", [&] { ++granted; }, [&] { ++failed; });
    ASSERT_TRUE(local->showing());
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
    // 30 frames are 0.6 s of the one-second countdown, and the next 30 bring it to 1.2 s. The
    // countdown has to ignore the time scale, which is 0 while the panel is open.
    Frames(30);
    EXPECT_EQ(granted, 0) << "not before the countdown ends";
    Frames(30);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(local->showing());
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);

    ads.ShowRewardedVideo("craft-item", [&] { ++granted; }, [&] { ++failed; });
    // Just 0.1 s in, so closing now is early: the failure runs once and the earlier reward count
    // stays at 1.
    Frames(5);
    local->closeButton->onClick.Invoke();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Engine::Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace Duskreach::Foundation
