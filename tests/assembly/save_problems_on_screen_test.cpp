#include "engine/save/file_lock.h"
#include "engine/save/files.h"
#include "engine/save/save_store.h"
#include "engine/save/save_system.h"
#include "assembly/game_manager.h"
#include "assembly/login_manager.h"
#include "assembly/player_account_manager.h"
#include "meta/message_popup_manager.h"
#include "player/character_details_so.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Duskreach::Foundation {
namespace {

using Testing::TitleFixture;

std::string PopupText() {
    const Meta::MessagePopupManager* popup = Meta::MessagePopupManager::TryInstance();
    if (!popup || !popup->isShowing() || !popup->messageText) return {};
    return popup->messageText->text();
}

bool Says(const std::string& text, std::initializer_list<const char*> parts) {
    for (const char* part : parts)
        if (text.find(part) == std::string::npos) return false;
    return true;
}

std::string Account(const std::string& currentClass, bool validRun) {
    return R"({"unlockedCharacters":["Warrior"],"currentCharacterId":")" + currentClass +
           R"(","firstLoad":false,"validSaveData":)" + (validRun ? "true" : "false") +
           R"(,"towerSaveData":{"floor":1,"revivesLeft":2,"validSave":)" + (validRun ? "true" : "false") + "}}";
}

void StoreAccount(TitleFixture& game, const std::string& record) {
    Engine::SaveStore store(game.storeFile());
    store.Set(Engine::SaveStore::kSceneIndependent, "TestPlayerID", record);
    ASSERT_TRUE(store.Write());
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A save naming a class the game does not have used to start a run with no character at all.
TEST(SaveProblemOnScreenTest, AnUnknownSavedClassFallsBackToTheFirstClassAndSaysSo) {
    TitleFixture game;
    StoreAccount(game, Account("Necromancer", true));
    game.Start();
    LoginManager* title = game.title();
    ASSERT_TRUE(game.StepUntil([&] { return title->buttonsShown(); }));
    EXPECT_TRUE(Says(PopupText(), {"\"Necromancer\"", "does not have", "Warrior"})) << PopupText();

    title->startButton->onClick.Invoke();  // Continue
    ASSERT_TRUE(game.StepUntil([&] {
        const GameManager* run = GameManager::Instance();
        return run && run->GetCharacter();
    }));
    const auto* account = PlayerAccountManager::TryInstance();
    ASSERT_TRUE(account && account->CurrentCharacter);
    EXPECT_EQ(account->CurrentCharacter->characterID, "Warrior");
}

// The title of a second game on one save folder says that it does not save, and why.
TEST(SaveProblemOnScreenTest, ASecondGameOnTheFolderSaysOnItsTitleThatItDoesNotSave) {
    TitleFixture game;
    StoreAccount(game, Account("Warrior", false));
    const std::string before = FileText(game.storeFile());
    Engine::FileLock first;  // the other game
    ASSERT_EQ(first.TryLock(game.storeFile().string() + ".lock"), Engine::FileLock::Result::Locked);
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title()->buttonsShown(); }));
    EXPECT_TRUE(Says(PopupText(), {"Another copy of the game", game.storeFile().parent_path().c_str(),
                                   "not being saved", "kept as it is", "close this copy"}))
        << PopupText();

    game.title()->startButton->onClick.Invoke();
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    Engine::SaveSystem::Save();
    EXPECT_EQ(FileText(game.storeFile()), before);
}

// A folder in the save file's place is not a first start: nothing is made beside it or over it.
TEST(SaveProblemOnScreenTest, AFolderInPlaceOfTheSaveIsReportedAndLeftAlone) {
    TitleFixture game;
    std::filesystem::create_directories(game.storeFile() / "inside");
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title()->buttonsShown(); }));
    EXPECT_TRUE(Says(PopupText(), {game.storeFile().c_str(), "cannot be read", "a folder", "not being saved"}))
        << PopupText();
    game.title()->startButton->onClick.Invoke();
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    Engine::SaveSystem::Save();
    EXPECT_TRUE(std::filesystem::is_directory(game.storeFile() / "inside"));
    EXPECT_FALSE(std::filesystem::exists(game.storeFile().string() + ".bak"));
}

// A store whose file is broken goes on from the backup and tells where the broken one is kept.
TEST(SaveProblemOnScreenTest, ABrokenSaveReadFromItsBackupSaysWhereTheBrokenFileIsKept) {
    TitleFixture game;
    StoreAccount(game, Account("Warrior", false));
    std::filesystem::copy_file(game.storeFile(), game.storeFile().string() + ".bak");
    { std::ofstream(game.storeFile()) << R"({"SceneIndependent":{"Test)"; }
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title()->buttonsShown(); }));
    const std::string kept = game.storeFile().string() + ".broken";
    EXPECT_TRUE(Says(PopupText(), {"from its backup", kept.c_str(), "Progress is being saved"})) << PopupText();
    EXPECT_EQ(FileText(kept), R"({"SceneIndependent":{"Test)");
}

// Writes that fail (a full disk, a read-only folder) are said once, with the system's reason,
// until one works again.
TEST(SaveProblemOnScreenTest, AFailedWriteSaysWhatIsWrongAndThatTheLastSaveIsKept) {
    TitleFixture game;
    StoreAccount(game, Account("Warrior", false));
    const std::string before = FileText(game.storeFile());
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title()->buttonsShown(); }));
    EXPECT_EQ(PopupText(), "");
    // Something in the way of the write's temporary, as a full disk or a read-only folder would be.
    const std::filesystem::path blocker = Engine::Files::TemporaryFile(game.storeFile());
    std::filesystem::create_directories(blocker / "x");
    Engine::SaveSystem::Save();
    Engine::SaveSystem::Save();
    game.Frames(2);
    EXPECT_TRUE(Says(PopupText(), {"could not be saved: Is a directory", game.storeFile().c_str(), "kept as it is",
                                   "not saved yet"}))
        << PopupText();
    EXPECT_EQ(FileText(game.storeFile()), before);
    int failures = 0;
    for (const Engine::SaveProblem& p : Engine::SaveSystem::problems())
        failures += p.kind == Engine::SaveProblem::Kind::WriteFailed;
    EXPECT_EQ(failures, 1) << "said once, not at every save";
}

// A record inside a readable store that cannot be read stops all saving; the title says so.
TEST(SaveProblemOnScreenTest, AnUnreadableAccountRecordSaysOnTheTitleThatNothingIsSaved) {
    TitleFixture game;
    StoreAccount(game, R"({"unlockedCharacters":["Warrior"],"firstLoad":)");
    const std::string before = FileText(game.storeFile());
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title()->buttonsShown(); }));
    EXPECT_TRUE(Says(PopupText(), {"Part of the save in", game.storeFile().c_str(), "no longer being saved", "move that file"}))
        << PopupText();
    Engine::SaveSystem::Save();
    EXPECT_EQ(FileText(game.storeFile()), before);
}

}  // namespace
}  // namespace Duskreach::Foundation
