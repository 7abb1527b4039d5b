// The high-score list: ranks, insertion with its trim, and the file across a restart.
#include "ui/high_score_manager.h"

#include "engine/core/world.h"
#include "engine/save/files.h"
#include "engine/save/user_folder.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

// Each test gets its own folder, set before InitializeOnLoad runs, so no list carries over from
// another test. The destructor resets the manager's load state first and then clears the folder.
class HighScoreManagerTest : public ::testing::Test {
protected:
    HighScoreManagerTest() {
        Engine::UserFolder::Set(folder.path());
        HighScoreManager::InitializeOnLoad();
    }
    ~HighScoreManagerTest() override {
        HighScoreManager::InitializeOnLoad();
        Engine::UserFolder::Set({});
    }
    // Stands in for a game restart: the live manager's object is destroyed, a step lets that take
    // effect, and a new manager is added. A reference from an earlier call dangles afterwards, so
    // callers must copy what they want to compare.
    HighScoreManager& Manager() {
        if (HighScoreManager* m = HighScoreManager::Instance()) world.Destroy(m->object());
        world.Step(0.016f);
        return world.CreateObject("HighScores").AddComponent<HighScoreManager>();
    }
    static std::vector<std::int64_t> Values(const HighScoreManager& m) {
        std::vector<std::int64_t> values;
        for (const Score& s : m.GetHighScores().scoreList) values.push_back(s.playerScore);
        return values;
    }

    Testing::TempFolder folder;
    Engine::World world;
};

TEST_F(HighScoreManagerTest, RankIsThePlaceOfTheFirstEntryNotAboveTheScore) {
    HighScoreManager& scores = Manager();
    EXPECT_EQ(scores.GetRank(5), 1) << "an empty list";
    // The current size plus one is the place just past the end, so the values go in at ranks 1 to
    // 4 in the order given.
    for (std::int64_t value : {900, 500, 500, 100}) scores.AddScore({"P", "Floor", value}, static_cast<int>(Values(scores).size()) + 1);
    // A tie takes the upper place, so 500 ranks 2 although two entries hold it. 499 skips both and
    // lands on the 100 at 4. 99 is below every entry and gets 0, which means no place.
    const std::pair<std::int64_t, int> cases[] = {{1000, 1}, {900, 1}, {600, 2}, {500, 2}, {499, 4}, {100, 4}, {99, 0}};
    for (const auto& [score, rank] : cases) EXPECT_EQ(scores.GetRank(score), rank) << score;
}

TEST_F(HighScoreManagerTest, AddingKeepsTheBestTenAndSurvivesARestart) {
    HighScoreManager& scores = Manager();
    for (int i = 0; i < 10; ++i) scores.AddScore({"P" + std::to_string(i), "Floor", 100 - i}, i + 1);
    // The ten entries run from 100 down to 91. Inserting 1000 at rank 1 makes eleven, so the trim
    // drops 91 and 92 becomes the last.
    scores.AddScore({"Best", "Floor 9", 1000}, scores.GetRank(1000));
    ASSERT_EQ(Values(scores).size(), 10u);
    EXPECT_EQ(Values(scores).front(), 1000);
    EXPECT_EQ(Values(scores).back(), 92) << "the lowest left the list";
    const std::vector<std::int64_t> before = Values(scores);
    HighScoreManager& again = Manager();  // the first manager is gone from here on
    EXPECT_EQ(Values(again), before);
    EXPECT_EQ(again.GetHighScores().scoreList.front().playerName, "Best");
    EXPECT_EQ(again.GetHighScores().scoreList.front().levelDescription, "Floor 9");
}

TEST_F(HighScoreManagerTest, APlaceOutsideTheListAddsNothing) {
    Testing::LogCapture log;
    HighScoreManager& scores = Manager();
    scores.AddScore({"A", "", 5}, 1);
    // With one entry held, 2 would be the append place, so 3 would leave a gap; 0 is what GetRank
    // gives a score below the whole list.
    for (int rank : {0, -1, 3}) scores.AddScore({"B", "", 7}, rank);
    EXPECT_EQ(Values(scores), std::vector<std::int64_t>{5});
}

TEST_F(HighScoreManagerTest, ABrokenFileIsLoggedAndLeavesTheListEmpty) {
    // In order: cut-off JSON, an array where an object belongs, a number as the name with other
    // fields absent, and a fraction in the integer score.
    const char* files[] = {"{", "[]", R"({"scoreList": [{"playerName": 3}]})", R"({"scoreList": [{"playerName": "A", "levelDescription": "", "playerScore": 1.5}]})"};
    for (const char* text : files) {
        ASSERT_TRUE(Engine::Files::WriteAtomically(HighScoreManager::FilePath(), text));
        Testing::LogCapture log;
        EXPECT_TRUE(Manager().GetHighScores().scoreList.empty()) << text;
        EXPECT_TRUE(log.Contains("broken")) << text;
    }
}

}  // namespace
}  // namespace Duskreach::UI
