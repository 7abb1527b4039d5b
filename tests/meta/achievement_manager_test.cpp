/*
 * Tests how achievements gain progress, unlock and claim stages, show the pop-up, and survive on
 * disk. Progress comes either from UpdateProgress or from game events; reaching a target raises an
 * unlock event and a request to save, both of which the fixture records. The file tests then
 * rebuild the achievements and load them again, so that what they check can only come from the
 * file. The manager is shared by the whole process, while each test gets its own temporary user
 * folder.
 */
#include "meta/achievement_manager.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/save/files.h"
#include "engine/save/user_folder.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "meta/achievement_popup_ui.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Duskreach::Meta {
namespace {

using Foundation::GameStaticEvents;
using P = AchievementManager::ProgressType;

// Builds an achievement with one stage per target, six at most because of the symbol list. With
// rozuvov at 0 the reward keeps its default values, which suits tests that look only at progress.
std::shared_ptr<AchievementSO> Made(AchievementType type, std::vector<int> targets, int rozuvov = 0) {
    auto a = std::make_shared<AchievementSO>();
    a->achievementType = type;
    a->titleKey = "Test";
    const char* symbols[] = {"I", "II", "III", "IV", "V", "VI"};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        AchievementStage stage;
        stage.stageSymbol = symbols[i];
        stage.targetProgress = targets[i];
        if (rozuvov > 0) {
            stage.reward.rewardType = AchievementReward::RewardType::Rozuvov;
            stage.reward.rozuvovAmount = rozuvov;
        }
        a->stages.push_back(stage);
    }
    return a;
}

struct AchievementsFixture : ::testing::Test {
    AchievementsFixture() { Engine::UserFolder::Set(folder.path()); }
    // The step hook and the user folder are set globally, so both are cleared here; otherwise the
    // next test would run with a hook or folder that belongs to this one.
    ~AchievementsFixture() override {
        Engine::Files::SetStepHook({});
        Engine::UserFolder::Set({});
    }
    // The manager with only the given achievements.
    void Use(std::vector<std::shared_ptr<AchievementSO>> list) {
        // Swaps the whole list and builds from it. The unlocked and saves records are not cleared,
        // so a test that calls this twice keeps what it gathered before.
        manager.achievements.assign(list.begin(), list.end());
        manager.BuildAchievements();
    }
    int Progress(AchievementType type) { return manager.GetAchievement(type)->currentProgress; }

    Testing::TempFolder folder;
    Engine::World world;
    AchievementManager& manager = AchievementManager::Instance();
    std::vector<int> unlocked;
    int saves = 0;
    Engine::Connection u = GameStaticEvents::OnAchievementUnlocked.Subscribe(
        [this](const AchievementSO*, AchievementStage*, int index) { unlocked.push_back(index); });
    // Counts requests to save, not files written; the two differ when the manager refuses to
    // write.
    Engine::Connection s = GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
        if (name == "SaveAchievements") ++saves;
    });
};

TEST_F(AchievementsFixture, TheShippedDataHoldsEveryAchievementWithStagesInOrder) {
    // Use() is not called here, so the manager's own list is checked. The enum values are expected
    // to run from 1 to 100 without a gap, as the cast below depends on it.
    ASSERT_EQ(manager.achievements.size(), 100u);
    for (int t = 1; t <= 100; ++t) {
        AchievementSO* a = manager.GetAchievement(static_cast<AchievementType>(t));
        ASSERT_NE(a, nullptr) << t;
        EXPECT_FALSE(a->stages.empty()) << t;
    }
}

TEST_F(AchievementsFixture, ProgressUnlocksStagesInOrderAndSetOnlyRaises) {
    Use({Made(AchievementType::MonsterHunter, {10, 50, 100}), Made(AchievementType::TowerChallenger, {100})});
    manager.UpdateProgress(AchievementType::MonsterHunter, 120, P::Add);
    // One call with 120 passes 10, 50 and 100, so three unlock events come in ascending order,
    // each with its own request to save.
    EXPECT_EQ(unlocked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(saves, 3);
    EXPECT_TRUE(manager.GetAchievement(AchievementType::MonsterHunter)->AllUnlocked);
    manager.UpdateProgress(AchievementType::MonsterHunter, 5, P::Add);
    EXPECT_EQ(Progress(AchievementType::MonsterHunter), 120) << "a fully unlocked achievement takes no progress";

    struct Case {
        int progress;
        P kind;
        int expected;
    };
    // The cases build on one another, so their order matters: 40 is set, 30 is lower and ignored,
    // 50 raises it, adding 5 gives 55, and the negative amount changes nothing. The target of 100
    // is never reached, which keeps the achievement open to progress.
    for (Case c : {Case{40, P::Set, 40}, Case{30, P::Set, 40}, Case{50, P::Set, 50}, Case{5, P::Add, 55}, Case{-9, P::Add, 55}}) {
        manager.UpdateProgress(AchievementType::TowerChallenger, c.progress, c.kind);
        EXPECT_EQ(Progress(AchievementType::TowerChallenger), c.expected) << c.progress;
    }
    Testing::LogCapture log;
    manager.UpdateProgress(AchievementType::ColossiBane, 1, P::Add);
    EXPECT_TRUE(log.Contains("Achievement of type ColossiBane not found"));
}

TEST_F(AchievementsFixture, AStageIsClaimedOnceAndTheBannerStageMovesOn) {
    Use({Made(AchievementType::FabledFortune, {10, 20, 30}, 75)});
    int granted = 0;
    // Only amounts of exactly 75 are counted, the reward given to each stage above.
    Engine::Connection gained = GameStaticEvents::OnRozuvovGained.Subscribe([&](int amount) {
        if (amount == 75) ++granted;
    });
    AchievementSO& a = *manager.GetAchievement(AchievementType::FabledFortune);
    a.ClaimReward(0);
    EXPECT_EQ(granted, 0) << "a locked stage is not claimed";
    manager.UpdateProgress(AchievementType::FabledFortune, 25, P::Set);
    // Progress 25 reaches 10 and 20. ClaimableStage() counts from 1 while ClaimReward() takes an
    // index from 0, so stage 1 here is the one claimed with 0.
    EXPECT_EQ(a.ClaimableStage(), 1);
    a.ClaimReward(0);
    // A repeated claim and an index beyond the three stages must both pass without paying.
    a.ClaimReward(0);
    a.ClaimReward(7);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(a.ClaimableStage(), 2);
    a.ClaimReward(1);
    // With both reached stages claimed, the result is the stage still being worked on, although 25
    // is short of its 30. A result from this method therefore does not mean that a reward is
    // waiting.
    EXPECT_EQ(a.ClaimableStage(), 3) << "the next stage to reach";
}

TEST_F(AchievementsFixture, GameEventsMoveTheirAchievements) {
    // The targets lie above the counts reached below, so no achievement becomes fully unlocked and
    // stops taking progress.
    Use({Made(AchievementType::FinalForm, {5}), Made(AchievementType::RewardAddiction, {9}),
         Made(AchievementType::GreedyExplorer, {9}), Made(AchievementType::KingOfTheTower, {9}),
         Made(AchievementType::NotAScratch, {9}), Made(AchievementType::AfkVictory, {9}), Made(AchievementType::TowerVeteran, {9})});
    // Only the level 99 event counts; reaching 98 leaves the progress at 0.
    GameStaticEvents::InvokeGearLevelUpEvent("g", 98);
    EXPECT_EQ(Progress(AchievementType::FinalForm), 0);
    GameStaticEvents::InvokeGearLevelUpEvent("g", 99);
    EXPECT_EQ(Progress(AchievementType::FinalForm), 1);

    GameStaticEvents::InvokeDungeonBuiltEvent();
    GameStaticEvents::InvokeRewardPickedEvent(nullptr, 0);
    GameStaticEvents::InvokeRewardPickedEvent(nullptr, 1);
    EXPECT_EQ(Progress(AchievementType::RewardAddiction), 2);
    // An untouched, idle floor counts for both; a floor with damage and an attack for neither.
    GameStaticEvents::InvokeAdvanceFloorEvent(1, {});
    // Damage and actions are reported straight to the manager, not through an event. They spoil
    // floor 2 for the two careful achievements, while TowerVeteran counts both floors.
    manager.HandleTakeDamage();
    manager.HandleAction();
    GameStaticEvents::InvokeAdvanceFloorEvent(2, {});
    EXPECT_EQ(Progress(AchievementType::NotAScratch), 1);
    EXPECT_EQ(Progress(AchievementType::AfkVictory), 1);
    EXPECT_EQ(Progress(AchievementType::TowerVeteran), 2);
    // A new floor starts clean.
    GameStaticEvents::InvokeDungeonBuiltEvent();
    GameStaticEvents::InvokeAdvanceFloorEvent(3, {});
    EXPECT_EQ(Progress(AchievementType::NotAScratch), 2);

    // The two rewards picked earlier are credited when the run ends, even in defeat. The dungeon
    // built in between has not cleared them, so that event resets the floor's state but not the
    // run's picks.
    GameStaticEvents::InvokeGameEvent("GameOver");
    EXPECT_EQ(Progress(AchievementType::GreedyExplorer), 2);
    EXPECT_EQ(Progress(AchievementType::KingOfTheTower), 0) << "a defeat is no cleared tower";
    // This run has one pick. Had the counter carried on from the last run, or had the runs been
    // added up, GreedyExplorer would show 3 instead of staying at 2.
    GameStaticEvents::InvokeRewardPickedEvent(nullptr, 0);
    GameStaticEvents::InvokeGameEvent("02");
    EXPECT_EQ(Progress(AchievementType::KingOfTheTower), 1);
    EXPECT_EQ(Progress(AchievementType::GreedyExplorer), 2) << "the run counters start over after each run";
}

TEST_F(AchievementsFixture, TwoStagesAtOnceShowThePopupOfTheSecondUntilItsTimeIsUp) {
    Use({Made(AchievementType::MonsterHunter, {1, 2, 9})});
    AchievementPopupUI* popup = manager.achievementPopup.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->object().activeSelf());
    manager.UpdateProgress(AchievementType::MonsterHunter, 2, P::Add);
    EXPECT_TRUE(popup->object().activeSelf());
    // The leading space matters: it tells stage II from stage III, whose last three characters
    // would be "III".
    EXPECT_EQ(popup->title->text().substr(popup->title->text().size() - 3), " II");
    for (int i = 0; i < 11; ++i) world.Step(0.1f);  // past the second in which the background fills
    EXPECT_TRUE(popup->stages[1]->object().activeSelf());
    EXPECT_TRUE(popup->stages[2]->object().activeSelf());
    EXPECT_FALSE(popup->stages[3]->object().activeSelf()) << "three stages, three icons";
    // Forty more steps of 0.1 s, with the 1.1 s already spent, allow about 5.1 s in all. The limit
    // keeps the test from hanging if the pop-up stays open.
    for (int i = 0; i < 40 && popup->object().activeSelf(); ++i) world.Step(0.1f);
    EXPECT_FALSE(popup->object().activeSelf());
    EXPECT_GE(popup->elapsed(), AchievementPopupUI::kTotalSeconds);
}

// The titles are made ahead and the pop-up's text is kept: each unlock shows its own title,
// also after the achievements were built again with other titles.
TEST_F(AchievementsFixture, EachUnlockShowsItsOwnTitle) {
    auto titled = [](AchievementType type, const char* key) {
        auto a = Made(type, {1, 2});
        a->titleKey = key;
        return a;
    };
    // Builds the expected text through the same localisation call, so the test does not depend on
    // whether a key has a translation.
    const auto title = [](const char* key, const char* stage) {
        return Foundation::Utils::LocalizeString(key, "Achievement_Strings") + " " + stage;
    };
    Use({titled(AchievementType::MonsterHunter, "A rather long first title key"), titled(AchievementType::TitanKiller, "Short")});
    // Sent once, for the first list only. The list built further down gets no such event and must
    // still show its new title.
    GameStaticEvents::InvokeGameEvent("CharInstantiated");
    AchievementPopupUI* popup = manager.achievementPopup.get();
    ASSERT_NE(popup, nullptr);
    manager.UpdateProgress(AchievementType::MonsterHunter, 2, P::Add);
    EXPECT_EQ(popup->title->text(), title("A rather long first title key", "II"));
    manager.UpdateProgress(AchievementType::TitanKiller, 1, P::Add);
    EXPECT_EQ(popup->title->text(), title("Short", "I"));
    // The same achievement type returns under another key, so a title kept from the first list
    // would show up here as "Short".
    Use({titled(AchievementType::TitanKiller, "Another")});
    manager.UpdateProgress(AchievementType::TitanKiller, 1, P::Add);
    EXPECT_EQ(popup->title->text(), title("Another", "I"));
}

// The file on disk: an encrypted table keyed by the achievements' names.
struct AchievementsFileFixture : AchievementsFixture {
    AchievementsFile::Paths paths() const { return manager.FilePaths(); }
    // Puts the given JSON on disk in sealed form, creating the folder first. A failed ASSERT in
    // here leaves only this helper; the calling test runs on.
    void WritePlain(const std::string& json) {
        Engine::Files::CreateFolder(paths().folder);
        std::optional<std::string> sealed = AchievementsFile::Seal(json, nullptr);
        ASSERT_TRUE(sealed);
        ASSERT_TRUE(Engine::Files::WriteAtomically(paths().file, *sealed));
    }
};

TEST_F(AchievementsFileFixture, ASaveGoesThroughTheTemporaryFileAndLoadsBack) {
    Use({Made(AchievementType::MonsterHunter, {10, 50, 100}, 5)});
    std::vector<std::string> steps;
    Engine::Files::SetStepHook([&](std::string_view step) { steps.emplace_back(step); });
    // Progress 60 unlocks the stages at 10 and 50 but not the one at 100, and only the first is
    // then claimed. The reloaded flags can thus be told apart.
    manager.UpdateProgress(AchievementType::MonsterHunter, 60, P::Add);
    manager.GetAchievement(AchievementType::MonsterHunter)->ClaimReward(0);
    Engine::Files::SetStepHook({});
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "replaced");
    EXPECT_FALSE(Engine::Files::Exists(paths().file.string() + ".tmp"));
    const std::string bytes = *Engine::Files::ReadAllText(paths().file);
    EXPECT_EQ(bytes.find("MonsterHunter"), std::string::npos) << "the file is not plain text";

    // New achievement objects start without progress or flags, so the values checked below must
    // have been read from the file.
    Use({Made(AchievementType::MonsterHunter, {10, 50, 100}, 5)});
    manager.LoadAchievements();
    AchievementSO& a = *manager.GetAchievement(AchievementType::MonsterHunter);
    EXPECT_EQ(a.currentProgress, 60);
    EXPECT_TRUE(a.stages[1].unlocked);
    EXPECT_TRUE(a.stages[0].claimed);
    EXPECT_FALSE(a.stages[1].claimed);
    EXPECT_FALSE(a.stages[2].unlocked);
}

TEST_F(AchievementsFileFixture, LoadingUnlocksReachedStagesAndIgnoresFlagsBeyondTheStages) {
    Use({Made(AchievementType::TitanKiller, {5, 10})});
    // The flags disagree with the progress on purpose: 7 has passed the target of 5, yet stage 0
    // is stored as locked. The entries at index 2 and 3 have no stage in this two-stage
    // achievement, and the unknown name must be skipped without failing the load.
    WritePlain(R"({"TitanKiller":{"achievementType":12,"progress":7,"unlockedStages":[false,false,true,true],
                  "claimedRewards":[false,false,false,true]},"NoSuchThing":{"progress":3}})");
    Testing::LogCapture log;
    manager.LoadAchievements();
    EXPECT_EQ(unlocked, (std::vector<int>{0})) << "the reached stage is unlocked during the load";
    EXPECT_TRUE(manager.achievementPopup->object().activeSelf());
    AchievementSO& a = *manager.GetAchievement(AchievementType::TitanKiller);
    EXPECT_TRUE(a.stages[0].unlocked);
    EXPECT_FALSE(a.stages[1].unlocked);
    EXPECT_TRUE(log.Contains("Achievement of type NoSuchThing not found"));
    EXPECT_FALSE(manager.loadFailed());
}

TEST_F(AchievementsFileFixture, TheOlderFileIsTakenOverOnce) {
    Use({Made(AchievementType::TitanKiller, {5, 10})});
    std::optional<std::string> sealed =
        AchievementsFile::Seal(R"({"TitanKiller":{"achievementType":12,"progress":6,"unlockedStages":[true],"claimedRewards":[true]}})", nullptr);
    ASSERT_TRUE(sealed);
    Engine::Files::CreateFolder(paths().oldFolder);
    // Only the older location holds a file, so the load has to find it there, write the current
    // file and then remove the old one.
    ASSERT_TRUE(Engine::Files::WriteAtomically(paths().oldFile, *sealed));
    manager.LoadAchievements();
    EXPECT_EQ(Progress(AchievementType::TitanKiller), 6);
    EXPECT_TRUE(manager.GetAchievement(AchievementType::TitanKiller)->stages[0].claimed);
    EXPECT_TRUE(Engine::Files::Exists(paths().file));
    EXPECT_FALSE(Engine::Files::Present(paths().oldFile));
    EXPECT_FALSE(Engine::Files::Present(paths().oldFolder)) << "the emptied older folder goes too";
}

TEST_F(AchievementsFileFixture, AnUnreadableFileIsNeverWrittenOver) {
    Use({Made(AchievementType::TitanKiller, {5, 10})});
    // An empty file counts as unreadable, like garbage, and not as a first start; that is reserved
    // for a missing file.
    for (const char* content : {"garbage", ""}) {
        SCOPED_TRACE(content);
        Engine::Files::CreateFolder(paths().folder);
        ASSERT_TRUE(Engine::Files::WriteAtomically(paths().file, content));
        Testing::LogCapture log;
        manager.LoadAchievements();
        EXPECT_TRUE(log.Contains("Failed to load achievements: "));
        EXPECT_TRUE(manager.loadFailed());
        // Reaching the target of 5 asks for a save, and the event below asks again. After a failed
        // load neither may touch the file, since its contents might still be recoverable.
        manager.UpdateProgress(AchievementType::TitanKiller, 7, P::Add);
        GameStaticEvents::InvokeGameEvent("SaveAchievements");
        EXPECT_EQ(*Engine::Files::ReadAllText(paths().file), content);
        manager.BuildAchievements();
    }
    // A well-sealed document of the wrong shape is refused as a whole.
    Testing::TempFolder other;
    // The folder changes before WritePlain asks for the paths, so the next document lands in a new
    // place. It decrypts properly but holds text where a number belongs, and no progress may be
    // taken from it.
    Engine::UserFolder::Set(other.path());
    AchievementManager& fresh = manager;
    WritePlain(R"({"TitanKiller":{"progress":"many"}})");
    fresh.LoadAchievements();
    EXPECT_TRUE(fresh.loadFailed());
    EXPECT_EQ(Progress(AchievementType::TitanKiller), 0);
}

// The save's file names are kept between saves; another user folder must get the next one.
TEST_F(AchievementsFileFixture, ASaveAfterTheUserFolderChangedGoesToTheNewFolder) {
    // The target of 1000 is far off, so no unlock triggers a save and only the explicit calls
    // write.
    Use({Made(AchievementType::MonsterHunter, {1000})});
    manager.UpdateProgress(AchievementType::MonsterHunter, 3, P::Add);
    manager.SaveAchievements();
    const std::filesystem::path first = paths().file;
    Testing::TempFolder other;
    Engine::UserFolder::Set(other.path());
    manager.UpdateProgress(AchievementType::MonsterHunter, 4, P::Add);
    manager.SaveAchievements();
    ASSERT_NE(paths().file, first);
    EXPECT_TRUE(Engine::Files::Exists(paths().file));
    Use({Made(AchievementType::MonsterHunter, {1000})});
    manager.LoadAchievements();
    // The progress in memory carries over the change of folder: 3 + 4 = 7 goes to the second
    // folder, while the first keeps 3.
    EXPECT_EQ(Progress(AchievementType::MonsterHunter), 7);
    Engine::UserFolder::Set(folder.path());
    Use({Made(AchievementType::MonsterHunter, {1000})});
    manager.LoadAchievements();
    EXPECT_EQ(Progress(AchievementType::MonsterHunter), 3) << "the first folder keeps its own save";
}

TEST_F(AchievementsFileFixture, AMissingFileIsAFirstStart) {
    Use({Made(AchievementType::TitanKiller, {5})});
    Testing::LogCapture log;
    manager.LoadAchievements();
    EXPECT_TRUE(log.Contains("No achievements found"));
    EXPECT_FALSE(manager.loadFailed());
    // Reaching the only target triggers the save by itself, which shows that a missing file does
    // not block writing as an unreadable one does.
    manager.UpdateProgress(AchievementType::TitanKiller, 5, P::Add);
    EXPECT_TRUE(Engine::Files::Exists(paths().file));
}

// A game killed at any step of a save leaves the old file or the new one, never a broken one.
TEST_F(AchievementsFileFixture, AProcessKilledDuringASaveLeavesTheOldOrTheNewFile) {
    struct Step {
        const char* name;
        bool newExpected;
    };
    // Progress must still load as the old value after a kill at "renamed"; only "replaced" brings
    // the new one.
    for (Step step : {Step{"temporary half written", false}, Step{"temporary written", false}, Step{"temporary synced", false},
                      Step{"renamed", false}, Step{"replaced", true}}) {
        SCOPED_TRACE(step.name);
        // The second target stays out of reach so that the achievement is never fully unlocked;
        // otherwise it would refuse the last point added after the restart.
        Use({Made(AchievementType::MonsterHunter, {1000, 100000})});
        manager.UpdateProgress(AchievementType::MonsterHunter, 1, P::Add);
        manager.SaveAchievements();  // the old file: progress 1
        // The child inherits the manager with progress 1 and the same user folder. The hook is set
        // in the child alone, so the parent's saves run to their end.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string target = step.name;
            Engine::Files::SetStepHook([target](std::string_view s) {
                // SIGKILL cannot be caught, so the child gets no chance to flush or tidy up, just
                // as when the system ends the game.
                if (s == target) raise(SIGKILL);
            });
            // 1 + 4999 = 5000 passes the target of 1000, so a save is already requested inside
            // this call and the kill may come before the explicit one.
            manager.UpdateProgress(AchievementType::MonsterHunter, 4999, P::Add);
            manager.SaveAchievements();
            // _exit skips the test framework's cleanup in the child. A normal exit also makes
            // WIFSIGNALED false in the parent, which reports the step as missed.
            _exit(3);  // the step was never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the step was not reached";
        Use({Made(AchievementType::MonsterHunter, {1000, 100000})});
        manager.LoadAchievements();
        EXPECT_FALSE(manager.loadFailed());
        EXPECT_EQ(Progress(AchievementType::MonsterHunter), step.newExpected ? 5000 : 1);
        // A temporary left by the killed writer does no harm to the next save.
        manager.UpdateProgress(AchievementType::MonsterHunter, 1, P::Add);
        // One more point reaches no target, so the save must be asked for. It gives 2 or 5001,
        // depending on which file survived.
        manager.SaveAchievements();
        Use({Made(AchievementType::MonsterHunter, {1000, 100000})});
        manager.LoadAchievements();
        EXPECT_EQ(Progress(AchievementType::MonsterHunter), step.newExpected ? 5001 : 2);
    }
}

}  // namespace
}  // namespace Duskreach::Meta
