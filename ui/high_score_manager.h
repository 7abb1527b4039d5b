#pragma once
// A high-score list, best first, kept in the player's data folder. Nothing in the game opens it
// yet: the title flow is the title scene's, and no screen shows these scores.
#include "foundation/shared/singleton.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Duskreach::UI {

struct Score {
    std::string playerName;
    std::string levelDescription;
    std::int64_t playerScore = 0;
};

struct HighScores {
    std::vector<Score> scoreList;
};

class HighScoreManager : public Foundation::Singleton<HighScoreManager> {
public:
    static constexpr const char* kFileName = "highscores.json";
    // The list keeps the best ten.
    static constexpr std::size_t kMaxScores = 10;

    static std::filesystem::path FilePath();

    // Replaces the list with the file's when there is a readable one; a broken file is logged
    // and leaves the list as it was.
    void LoadScores();
    // Writes the whole list, atomically; false (logged) when it could not.
    bool SaveScores() const;
    // 1 for an empty list; else the 1-based place of the first entry not above playerScore;
    // 0 when every entry scores higher.
    int GetRank(std::int64_t playerScore) const;
    // Puts the entry at place rank (1-based), keeps the best kMaxScores and saves. A place
    // outside 1..size+1 is logged and adds nothing.
    void AddScore(const Score& score, int rank);
    const HighScores& GetHighScores() const { return _highScores; }

protected:
    void OnCreate() override;

private:
    HighScores _highScores;
};

}  // namespace Duskreach::UI
