/*
 * Exercises SaveSystem, which gathers the texts of live SaveParticipants into the store and hands
 * stored texts back to them. Each participant belongs to the current scene's section or to the
 * scene-independent one, and a load reaches only those with an entry there. A failed load, or
 * another process holding the folder, makes later saves stop before any participant is asked.
 * Records take part just by being alive, so the order in which a test declares them matters. The
 * system's state is static, and Reset stands in for a new process.
 */
#include "engine/save/save_system.h"

#include "engine/save/save_participant.h"
#include "engine/save/user_folder.h"
#include "engine/core/world.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

// A participant whose behaviour each test sets through its fields. It notes the calls it gets, and
// the two hooks let a test act in the middle of a save or load.
struct Record : SaveParticipant {
    Record(std::string id_, bool independent_, std::string value_ = "{}")
        : id(std::move(id_)), independent(independent_), value(std::move(value_)) {}
    std::string GetGuid() const override { return id; }
    std::string OnSave() override {
        // Counted before the hook runs, so a save that throws still shows up here.
        ++saves;
        if (onSave) onSave();
        return value;
    }
    void OnLoad(const std::string& text) override {
        loaded.push_back(text);
        if (onLoad) onLoad(text);
    }
    bool ShouldBeSaved() const override { return shouldSave; }
    bool IsSceneIndependent() const override { return independent; }

    std::string id;
    bool independent;
    // What OnSave returns. Loading does not change it unless the onLoad hook does.
    std::string value;
    bool shouldSave = true;
    int saves = 0;
    std::vector<std::string> loaded;
    std::function<void()> onSave;
    std::function<void(const std::string&)> onLoad;
};

class SaveSystemTest : public ::testing::Test {
protected:
    SaveSystemTest() {
        UserFolder::Set(folder.path());
        // An empty path drops any file set explicitly, so the store follows the user folder. Reset
        // comes after both, so nothing read from an earlier location remains.
        SaveSystem::SetFile({});
        SaveSystem::Reset();
        listening += SaveSystem::OnStoreEvent().Subscribe([this](const std::string& name) { heard.push_back(name); });
        for (const char* scene : {"LoginScene", "TownScene", "MainGameScene"}) world.scenes().Register(scene, nullptr);
    }
    ~SaveSystemTest() override {
        // The handler captures this fixture, so it has to be gone before the fixture's members
        // are.
        listening.Clear();
        SaveSystem::Reset();
        UserFolder::Set({});
    }
    std::string StoreText() const { return folder.Read("save.json"); }

    // Declared first and so destroyed last, after the world and the connections.
    Testing::TempFolder folder;
    World world;
    std::vector<std::string> heard;
    Engine::Connections listening;
};

TEST_F(SaveSystemTest, TheStoreLivesInThePlayersFolder) {
    EXPECT_EQ(SaveSystem::File(), folder / "save.json");
    // Without a folder set for the test, the environment decides, which is what the next lines
    // look at.
    UserFolder::Set({});
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(SaveSystem::File(), std::filesystem::path("/srv/xdg/duskreach/save.json"));
    setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
    EXPECT_NE(SaveSystem::File().string().find(".local/share/duskreach/save.json"), std::string::npos);
    // The environment belongs to the whole test process, so the variable must not stay behind for
    // later tests.
    unsetenv("XDG_DATA_HOME");
}

TEST_F(SaveSystemTest, ASaveRebuildsOnlyTheCurrentSceneAndSceneIndependentSections) {
    folder.Write("save.json", R"({"LoginScene":{"Intro":"{\"seen\":true}"},)"
                              R"("TownScene":{"TownScene_SpawnPosition":"old","Tutorial":"{\"done\":false}"},)"
                              R"("SceneIndependent":{"TestPlayerID":"old","CraftingRecipesHolder":"{\"wish\":[1]}"}})");
    // Makes TownScene the current scene, so its section and the scene-independent one are rebuilt
    // while LoginScene is left as it was read.
    world.scenes().Load("TownScene");
    Record account("TestPlayerID", true, "new account");
    Record position("TownScene_SpawnPosition", false, "new position");
    Record quiet("Quiet", true, "never");
    // Declining must keep OnSave from being called at all, not just discard its text; the count of
    // 0 below checks that.
    quiet.shouldSave = false;
    SaveSystem::Save();

    const SaveStore& store = SaveSystem::Store();
    EXPECT_EQ(store.Get("SceneIndependent", "TestPlayerID"), "new account");
    EXPECT_EQ(store.Get("TownScene", "TownScene_SpawnPosition"), "new position");
    EXPECT_EQ(store.Get("LoginScene", "Intro"), R"({"seen":true})");  // another scene: untouched
    // Records of owners not alive now are kept, not dropped.
    EXPECT_EQ(store.Get("SceneIndependent", "CraftingRecipesHolder"), R"({"wish":[1]})");
    EXPECT_EQ(store.Get("TownScene", "Tutorial"), R"({"done":false})");
    EXPECT_FALSE(store.Get("SceneIndependent", "Quiet"));
    EXPECT_EQ(quiet.saves, 0);
    EXPECT_EQ(heard, std::vector<std::string>{"Save"});

    // What was written is what a fresh process reads.
    SaveSystem::Reset();
    EXPECT_EQ(SaveSystem::Store().Get("TownScene", "TownScene_SpawnPosition"), "new position");
}

TEST_F(SaveSystemTest, ALoadCallsOnlyParticipantsWithAnEntryInTheirSection) {
    folder.Write("save.json", R"({"MainGameScene":{"GearingComponent":"run gear"},"TownScene":{"AdsRewards":"town ads"},)"
                              R"("SceneIndependent":{"TestPlayerID":"account"}})");
    world.scenes().Load("MainGameScene");
    Record account("TestPlayerID", true);
    Record gear("GearingComponent", false);
    Record ads("AdsRewards", false);  // its entry is in another scene's section
    Record fresh("QuestManager", true);  // no entry at all
    SaveSystem::Load();
    EXPECT_EQ(account.loaded, std::vector<std::string>{"account"});
    EXPECT_EQ(gear.loaded, std::vector<std::string>{"run gear"});
    EXPECT_TRUE(ads.loaded.empty());
    EXPECT_TRUE(fresh.loaded.empty());
    EXPECT_EQ(heard, std::vector<std::string>{"Load"});
    EXPECT_FALSE(SaveSystem::loadFailed());
}

TEST_F(SaveSystemTest, AFirstStartCallsNobodyAndTheFirstSaveCreatesTheStore) {
    // With no file there is nothing to hand out, so the participant keeps its own starting state
    // and that is what the first save stores.
    Record account("TestPlayerID", true, "first");
    SaveSystem::Load();
    EXPECT_TRUE(account.loaded.empty());
    EXPECT_FALSE(SaveSystem::loadFailed());
    SaveSystem::Save();
    EXPECT_NE(StoreText().find("first"), std::string::npos);
}

TEST_F(SaveSystemTest, ATruncatedOrGarbageStoreRaisesLoadFailedAndIsKept) {
    // The second text is split into two literals because E is a hex digit and would otherwise
    // become part of the \x7f escape. The last one is an empty file, which counts as damaged and
    // not as a first start.
    for (const std::string& content :
         {std::string(R"({"SceneIndependent":{"TestPlayerID":"{\"unlo)"), std::string("\x7f" "ELF garbage"), std::string()}) {
        // Drops the failed state of the previous round, which would otherwise still be in force.
        SaveSystem::Reset();
        heard.clear();
        folder.Write("save.json", content);
        Record account("TestPlayerID", true, "defaults");
        Testing::LogCapture log;
        SaveSystem::Load();
        // The failure is announced first, and Load still follows it, so listeners waiting for the
        // end of a load hear it either way.
        EXPECT_EQ(heard, (std::vector<std::string>{"LoadFailed", "Load"}));
        EXPECT_TRUE(SaveSystem::loadFailed());
        EXPECT_TRUE(account.loaded.empty());
        SaveSystem::Save();  // refused: the defaults must not replace what could not be read
        EXPECT_EQ(account.saves, 0);
        EXPECT_EQ(StoreText(), content);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Save skipped"));
    }
}

TEST_F(SaveSystemTest, ARecordThatFailsToLoadStopsAllLaterSaves) {
    // The file itself is valid JSON and "{broken" is just a string to the store, so it is the
    // participant that has to report the failure.
    folder.Write("save.json", R"({"SceneIndependent":{"TestPlayerID":"{broken","TestPlayerID_Rozuvov":"50"}})");
    const std::string before = StoreText();
    Record account("TestPlayerID", true);
    // Raising the event from inside OnLoad is enough to block later saves, but the load in
    // progress still goes on to the next participant.
    account.onLoad = [](const std::string&) { SaveSystem::Raise(SaveSystem::kLoadFailed); };
    Record currency("TestPlayerID_Rozuvov", true);
    Testing::LogCapture log;
    SaveSystem::Load();
    EXPECT_EQ(currency.loaded, std::vector<std::string>{"50"});  // the others still load
    EXPECT_EQ(heard, (std::vector<std::string>{"LoadFailed", "Load"}));
    SaveSystem::Save();
    EXPECT_EQ(StoreText(), before);
}

// A second game started on the same save folder reads the store but says the game is already
// running there and does not write; once the first one has gone, saving works again, and the
// temporaries a killed game left are cleared by the one game that has the folder.
TEST_F(SaveSystemTest, ASecondGameOnTheSameSaveFolderDoesNotSave) {
    folder.Write("save.json", R"({"SceneIndependent":{"TestPlayerID":"first"}})");
    const std::string before = StoreText();
    // One pipe tells the parent that the first game has loaded, the other tells the child that it
    // may end. The blocking reads put the two processes in order without any sleeping.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The child inherits the parent's static state through fork and drops it, so that it
        // starts like a game of its own.
        SaveSystem::Reset();
        SaveSystem::Load();  // the first game starts on the folder
        char c = SaveSystem::lockedElsewhere() ? 'n' : 'y';
        if (write(ready[1], &c, 1) != 1) _exit(5);
        // Waiting here keeps the process alive, and with it the lock, while the parent plays the
        // second game.
        if (read(done[0], &c, 1) != 1) _exit(6);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y') << "the first game holds the lock";
    folder.Write("save.json.tmp.4242", R"({"SceneInd)");  // as if the first game were writing
    folder.Write("save.json.bak.tmp.4242", "");

    Record account("TestPlayerID", true, "second");
    Testing::LogCapture log;
    SaveSystem::Load();
    EXPECT_EQ(account.loaded, std::vector<std::string>{"first"}) << "the second game still reads its records";
    EXPECT_TRUE(SaveSystem::lockedElsewhere());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already running on the save folder"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "process " + std::to_string(first))) << "names the game that has it";
    SaveSystem::Save();
    EXPECT_EQ(account.saves, 0);
    EXPECT_EQ(StoreText(), before);
    EXPECT_TRUE(std::filesystem::exists(folder / "save.json.tmp.4242")) << "it may be the other game's";

    ASSERT_EQ(write(done[1], "x", 1), 1);
    int status = 0;
    // Waiting for the exit, and not just sending the byte, makes sure that the first game is
    // really gone before the folder is tried again.
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
    SaveSystem::Reset();  // as a new start of the game
    // There is no Load before this, so Save has to open the store and take the folder by itself.
    SaveSystem::Save();
    EXPECT_FALSE(SaveSystem::lockedElsewhere());
    EXPECT_EQ(StoreText(), R"({"SceneIndependent":{"TestPlayerID":"second"}})");
    EXPECT_FALSE(std::filesystem::exists(folder / "save.json.tmp.4242"));
    EXPECT_FALSE(std::filesystem::exists(folder / "save.json.bak.tmp.4242"));
}

TEST_F(SaveSystemTest, ASaveAskedForDuringALoadWaitsForTheLoadToFinish) {
    folder.Write("save.json", R"({"SceneIndependent":{"A":"a saved","B":"b saved"}})");
    Record a("A", true);
    Record b("B", true);
    // Asks for a save while B has not been loaded yet. Saved at once, B would still give its "{}"
    // and overwrite "b saved"; put off until the load ends, it gives the text it has just
    // received.
    a.onLoad = [&](const std::string&) { SaveSystem::Save(); };
    b.onLoad = [&](const std::string& text) { b.value = text; };
    SaveSystem::Load();
    EXPECT_EQ(a.saves, 1);
    EXPECT_EQ(SaveSystem::Store().Get("SceneIndependent", "B"), "b saved");  // restored before it was saved
}

TEST_F(SaveSystemTest, OfTwoLiveParticipantsWithOneIdentifierTheOlderCounts) {
    // Constructed first and therefore the older one. The copy's "{}" must not replace its text,
    // and the clash is only logged as a warning.
    Record inCharge("QuestManager", true, "real quests");
    Record copy("QuestManager", true, "{}");
    Testing::LogCapture log;
    SaveSystem::Save();
    EXPECT_EQ(SaveSystem::Store().Get("SceneIndependent", "QuestManager"), "real quests");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Two live participants"));
}

TEST_F(SaveSystemTest, ParticipantsThatDieOrThrowDuringASaveDoNotBreakIt) {
    folder.Write("save.json", R"({"SceneIndependent":{"Thrower":"kept"}})");
    Record killer("Killer", true, "k");
    auto victim = std::make_unique<Record>("Victim", true, "v");  // its turn comes after the killer's
    // Destroys a participant that the running save has yet to reach, so the save must notice that
    // it is gone instead of calling it.
    killer.onSave = [&] { victim.reset(); };
    Record thrower("Thrower", true);
    // The exception leaves no new text, so the entry read from the file, "kept", must stay. It
    // must not end the save either, which is what the participant declared after it shows.
    thrower.onSave = [] { throw std::runtime_error("out of ink"); };
    Record late("Late", true, "late");
    Testing::LogCapture log;
    SaveSystem::Save();
    EXPECT_FALSE(SaveSystem::Store().Get("SceneIndependent", "Victim"));
    EXPECT_EQ(SaveSystem::Store().Get("SceneIndependent", "Thrower"), "kept");
    EXPECT_EQ(SaveSystem::Store().Get("SceneIndependent", "Late"), "late");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "out of ink"));
}

}  // namespace
}  // namespace Duskreach::Engine
