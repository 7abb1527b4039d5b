/*
 * Keeps a ranked list of scores in memory and mirrors it to a JSON file. OnCreate loads the file,
 * and AddScore changes the list and writes all of it back. Ranking and inserting are separate
 * steps: GetRank answers where a score would stand, and AddScore puts an entry at the place it is
 * given without comparing scores. The best-first order therefore depends on the places callers
 * pass.
 */
#include "ui/high_score_manager.h"

#include "engine/core/log.h"
#include "engine/save/files.h"
#include "engine/save/json.h"
#include "engine/save/user_folder.h"

namespace Duskreach::UI {

namespace {

// Only a list of well-formed entries is taken; anything else leaves the scores alone.
bool ReadScores(const Engine::Json& json, HighScores& into) {
    if (!json.is_object()) return false;
    auto list = json.find("scoreList");
    if (list == json.end() || !list->is_array()) return false;
    // Filled apart from the target, so a bad entry halfway through leaves the caller's list
    // untouched.
    HighScores read;
    for (const Engine::Json& entry : *list) {
        if (!entry.is_object()) return false;
        auto name = entry.find("playerName");
        auto level = entry.find("levelDescription");
        auto value = entry.find("playerScore");
        // The score must be stored as an integer: 12.0 is a float in JSON and rejects the whole
        // list.
        if (name == entry.end() || !name->is_string() || level == entry.end() || !level->is_string() ||
            value == entry.end() || !value->is_number_integer())
            return false;
        read.scoreList.push_back({name->get<std::string>(), level->get<std::string>(), value->get<std::int64_t>()});
        // Tested after the push: ten entries pass, while an eleventh rejects the file instead of
        // being cut off.
        if (read.scoreList.size() > HighScoreManager::kMaxScores) return false;
    }
    into = std::move(read);
    return true;
}

}  // namespace

std::filesystem::path HighScoreManager::FilePath() { return Engine::UserFolder::File(kFileName); }

void HighScoreManager::OnCreate() {
    Singleton::OnCreate();
    LoadScores();
}

void HighScoreManager::LoadScores() {
    const std::filesystem::path file = FilePath();
    // A missing file is normal before the first save, so it is not logged.
    if (!Engine::Files::Exists(file)) return;
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(file, &error);
    if (!text) {
        Engine::Log::Error("High scores could not be read from {}: {}", file.string(), error);
        return;
    }
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // which is tested next.
    const Engine::Json json = Engine::Json::parse(*text, nullptr, false);
    if (json.is_discarded() || !ReadScores(json, _highScores))
        Engine::Log::Error("High scores in {} are broken; the list is kept as it was", file.string());
}

bool HighScoreManager::SaveScores() const {
    Engine::Json list = Engine::Json::array();
    for (const Score& score : _highScores.scoreList)
        list.push_back({{"playerName", score.playerName}, {"levelDescription", score.levelDescription}, {"playerScore", score.playerScore}});
    const std::filesystem::path file = FilePath();
    std::string error;
    // The folder comes first so that the file has somewhere to go. A failure there skips the
    // write, and error keeps its message.
    if (!Engine::Files::CreateFolder(file.parent_path(), &error) ||
        !Engine::Files::WriteAtomically(file, Engine::Json{{"scoreList", list}}.dump(2), {}, &error)) {
        Engine::Log::Error("High scores could not be saved to {}: {}", file.string(), error);
        return false;
    }
    return true;
}

int HighScoreManager::GetRank(std::int64_t playerScore) const {
    const std::vector<Score>& list = _highScores.scoreList;
    if (list.empty()) return 1;
    // With 900, 700 and 500 listed, a score of 700 gets place 2, ahead of its equal, and 400 gets
    // 0, a place AddScore turns down.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].playerScore <= playerScore) return static_cast<int>(i) + 1;
    return 0;
}

void HighScoreManager::AddScore(const Score& score, int rank) {
    std::vector<Score>& list = _highScores.scoreList;
    // Place size + 1 is allowed because it appends: with three entries, place 4 is the end.
    if (rank < 1 || static_cast<std::size_t>(rank) > list.size() + 1) {
        Engine::Log::Error("High score of {} at place {} is outside the list of {}; not added", score.playerName, rank, list.size());
        return;
    }
    list.insert(list.begin() + (rank - 1), score);
    // An insert can bring the list to eleven; the cut drops the last entry, which is the new one
    // if it went in at place 11.
    if (list.size() > kMaxScores) list.resize(kMaxScores);
    // The result is not used: a failed save is logged there and the entry stays in memory.
    SaveScores();
}

}  // namespace Duskreach::UI
