/*
 * Tests what an achievement banner draws as progress arrives and stages are claimed. The fixture
 * gives the shared AchievementManager two achievements, builds the screen under a town object and
 * refreshes its pages. From there a test feeds progress to the manager, calls pages->Refresh() to
 * carry it into the banners, and reads the widgets back. The manager is one instance for the whole
 * process, so the fixture replaces its list before each test.
 */
#include "meta/achievement_banner_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "meta/achievement_manager.h"
#include "meta/achievements_screen.h"
#include "ui/show_hide_ui.h"

#include <gtest/gtest.h>

namespace Duskreach::Meta {
namespace {

using P = AchievementManager::ProgressType;

// Builds an achievement with one stage per target, each paying 10 Rozuvov. The index also picks
// the stage symbol, so three targets are the most it takes.
std::shared_ptr<AchievementSO> Made(AchievementType type, std::vector<int> targets, bool hidden = false) {
    auto a = std::make_shared<AchievementSO>();
    a->achievementType = type;
    a->hiddenAchievement = hidden;
    a->titleKey = "TitanKiller_Title";
    a->descriptionKey = "TitanKiller_Descr";
    const char* symbols[] = {"I", "II", "III"};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        AchievementStage stage;
        stage.stageSymbol = symbols[i];
        stage.targetProgress = targets[i];
        stage.reward.rewardType = AchievementReward::RewardType::Rozuvov;
        stage.reward.rozuvovAmount = 10;
        a->stages.push_back(stage);
    }
    return a;
}

// Alpha is left out, so a faded icon still counts as lit when its red, green and blue match.
bool SameColour(Engine::Color a, Engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct BannerFixture : ::testing::Test {
    BannerFixture() {
        // The order here fixes the banner indices: 0 is TitanKiller, 1 is the hidden ColossiBane.
        manager.achievements = {Made(AchievementType::TitanKiller, {20, 70, 100}), Made(AchievementType::ColossiBane, {5}, true)};
        manager.BuildAchievements();
        UI::ShowHideUI& screen = BuildAchievementsScreen(root);
        screen.toggleWindow->SetActive(true);
        pages = screen.toggleWindow->GetComponent<AchievementsScreenUI>();
        pages->Refresh();  // as opening the screen does
    }
    AchievementBannerUI& Banner(int i) { return *pages->banners[static_cast<std::size_t>(i)].get(); }
    AchievementSO& Titan() { return *manager.GetAchievement(AchievementType::TitanKiller); }
    // Icons lit, as the banner draws them.
    std::vector<bool> Lit(AchievementBannerUI& banner) {
        std::vector<bool> lit;
        // Looks at the first three icons only; the fourth has no stage behind it in these tests.
        for (int i = 0; i < 3; ++i) lit.push_back(SameColour(banner.stages[static_cast<std::size_t>(i)]->color(), banner.unlockedIcon));
        return lit;
    }

    Engine::World world;
    AchievementManager& manager = AchievementManager::Instance();
    Engine::Object& root = world.CreateObject("Town");
    AchievementsScreenUI* pages = nullptr;
};

TEST_F(BannerFixture, TheBannerShowsTheFirstClaimableStageAndItsProgressInsideIt) {
    manager.UpdateProgress(AchievementType::TitanKiller, 30, P::Add);
    Titan().ClaimReward(0);
    pages->Refresh();
    AchievementBannerUI& banner = Banner(0);
    EXPECT_EQ(banner.title->text(), "Titan Killer II");
    EXPECT_EQ(banner.targetProgress->text(), "70");
    EXPECT_EQ(banner.currentProgress->text(), "30");
    // The bar covers only the stretch from the previous target to this one: (30 - 20) / (70 - 20)
    // = 0.2.
    EXPECT_FLOAT_EQ(banner.progressBar->fillAmount(), 0.2f);
    EXPECT_FALSE(banner.claimButton->interactable()) << "stage 2 is not reached yet";
    EXPECT_TRUE(banner.rewardOverlay->activeSelf());

    manager.UpdateProgress(AchievementType::TitanKiller, 70, P::Set);
    pages->Refresh();
    EXPECT_TRUE(banner.claimButton->interactable());
    EXPECT_FALSE(banner.rewardOverlay->activeSelf());
    EXPECT_EQ(Lit(banner), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(banner.stages[3]->object().activeSelf()) << "three stages, three icons";
}

TEST_F(BannerFixture, AfterTheLastClaimEveryIconIsLitAndNothingIsLeftToClaim) {
    manager.UpdateProgress(AchievementType::TitanKiller, 100, P::Add);
    // No page refresh follows the claims, so the checks below hold only if claiming redraws the
    // banner itself.
    for (int i = 0; i < 3; ++i) Banner(0).ClaimReward();
    AchievementBannerUI& banner = Banner(0);
    EXPECT_TRUE(Titan().AllClaimed);
    EXPECT_EQ(Lit(banner), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(banner.claimButton->interactable());
    EXPECT_TRUE(banner.rewardOverlay->activeSelf());
    EXPECT_FLOAT_EQ(banner.progressBar->fillAmount(), 1.f);
}

TEST_F(BannerFixture, AHiddenAchievementLeavesNoBannerUntilItsStageIsUnlocked) {
    // The hidden achievement has a banner object from the start; it is merely inactive, which is
    // why two exist and one is shown.
    ASSERT_EQ(pages->banners.size(), 2u);
    EXPECT_FALSE(Banner(1).shown());
    EXPECT_FALSE(Banner(1).object().activeSelf());
    EXPECT_EQ(pages->ShownBanners().size(), 1u);
    manager.UpdateProgress(AchievementType::ColossiBane, 5, P::Add);
    pages->Refresh();
    EXPECT_TRUE(Banner(1).object().activeSelf());
    EXPECT_NE(Banner(1).title->text(), "?");
}

}  // namespace
}  // namespace Duskreach::Meta
