// The achievements file over arbitrary contents, both as the raw file and as the sealed document
// the game itself would write. Nothing may crash; a refused file is never written over; a read
// file writes a file that reads back the same; progress never goes below zero.
#include "fuzz/fuzz_target.h"

#include "engine/core/world.h"
#include "engine/save/files.h"
#include "engine/save/user_folder.h"
#include "meta/achievement_manager.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Duskreach::Fuzz {
namespace {

const std::filesystem::path& Folder() {
    // Made on the first call and reused for the rest of the process. mkdtemp writes the final name
    // into its argument, so it needs a writable array and not a string literal.
    static const std::filesystem::path folder = [] {
        char name[] = "/tmp/duskreach-achievements-fuzz-XXXXXX";
        const char* made = mkdtemp(name);
        DUSKREACH_FUZZ_CHECK(made != nullptr, "no temporary folder");
        return std::filesystem::path(made);
    }();
    return folder;
}

std::shared_ptr<Meta::AchievementSO> Achievement(Meta::AchievementType type, std::vector<int> targets) {
    auto a = std::make_shared<Meta::AchievementSO>();
    a->achievementType = type;
    for (int t : targets) {
        Meta::AchievementStage stage;
        stage.targetProgress = t;
        a->stages.push_back(stage);
    }
    return a;
}

// The state that the file carries, as text.
std::string State(Meta::AchievementManager& manager) {
    // Each achievement gives its progress, then two characters per stage: with targets 5 and 50,
    // progress 7 and only the first stage unlocked, the text is "7:u---;".
    std::string state;
    for (auto type : {Meta::AchievementType::TowerChallenger, Meta::AchievementType::MonsterHunter}) {
        const Meta::AchievementSO* a = manager.GetAchievement(type);
        DUSKREACH_FUZZ_CHECK(a->currentProgress >= 0, "negative progress");
        state += std::to_string(a->currentProgress) + ":";
        for (const Meta::AchievementStage& s : a->stages) state += std::string(s.unlocked ? "u" : "-") + (s.claimed ? "c" : "-");
        state += ";";
    }
    return state;
}

// New objects replace the old ones, so nothing that an earlier load put into them survives.
void Fresh(Meta::AchievementManager& manager) {
    manager.achievements = {Achievement(Meta::AchievementType::TowerChallenger, {5, 50}),
                            Achievement(Meta::AchievementType::MonsterHunter, {10, 100, 1000})};
    manager.BuildAchievements();
}

void Run(std::string_view content, bool seal) {
    Engine::World world;
    Meta::AchievementManager& manager = Meta::AchievementManager::Instance();
    Fresh(manager);
    const Meta::AchievementsFile::Paths paths = manager.FilePaths();
    // The parent is removed, not just the folder, so that nothing a former run left beside it is
    // read now. This deletes recursively: the user folder must already point at the temporary one.
    std::filesystem::remove_all(paths.folder.parent_path());
    Engine::Files::CreateFolder(paths.folder);
    std::string bytes(content);
    // Sealing carries the input past the outer document to the reader of what it holds, which
    // arbitrary bytes would seldom reach. From here on bytes is exactly what goes to disk, for the
    // comparison after a refused load.
    if (seal) {
        std::optional<std::string> sealed = Meta::AchievementsFile::Seal(bytes, nullptr);
        DUSKREACH_FUZZ_CHECK(sealed.has_value(), "sealing failed");
        bytes = *sealed;
    }
    DUSKREACH_FUZZ_CHECK(Engine::Files::WriteAtomically(paths.file, bytes), "the file was not written");
    manager.LoadAchievements();
    const std::string loaded = State(manager);
    // A save after a refused load has to leave the player's unreadable file as it is, byte for
    // byte.
    if (manager.loadFailed()) {
        manager.SaveAchievements();
        DUSKREACH_FUZZ_CHECK(Engine::Files::ReadAllText(paths.file) == bytes, "a refused file was written over");
        return;
    }
    manager.SaveAchievements();
    // Without this reset the second load could pass by leaving the first load's state in place.
    Fresh(manager);
    manager.LoadAchievements();
    DUSKREACH_FUZZ_CHECK(!manager.loadFailed(), "a written file does not read back");
    DUSKREACH_FUZZ_CHECK(State(manager) == loaded, "a file changes each time it is written");
}

}  // namespace
}  // namespace Duskreach::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    // Comes before both runs, since Run asks the manager for its paths and clears them.
    Engine::UserFolder::Set(Fuzz::Folder());
    Fuzz::Run(Fuzz::Text(data, size), false);
    Fuzz::Run(Fuzz::Text(data, size), true);
    return 0;
}
