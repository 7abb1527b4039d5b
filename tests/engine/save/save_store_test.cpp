/*
 * Exercises SaveStore, which keeps text records in named sections and writes them as one JSON file
 * with a backup beside it. A store is read before it is changed and written, and the outcome of
 * Read matters later: after Broken, Write refuses, so a file that could not be understood is not
 * replaced. Two tests fork real processes, one to kill a writer between steps and one to let two
 * writers compete, and then judge the files left on disk.
 */
#include "engine/save/save_store.h"

#include "engine/save/files.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Duskreach::Engine {
namespace {

class SaveStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder / "save.json"; }

    // A store on disk holding one record under "SceneIndependent".
    void SaveValue(const std::string& value) {
        // Each call acts as a whole session of its own: read, change, write. Calling it twice
        // therefore leaves the first value in the backup and the second in the store.
        SaveStore store(file());
        store.Read();
        store.Set(SaveStore::kSceneIndependent, "TestPlayerID", value);
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(store.Write());
    }
    // Opens a new store each time, so the value comes from disk and not from an earlier object.
    // The optional is empty if there is no such record.
    std::optional<std::string> ReadValue(SaveStore::ReadResult* result = nullptr) {
        SaveStore store(file());
        SaveStore::ReadResult r = store.Read();
        if (result) *result = r;
        return store.Get(SaveStore::kSceneIndependent, "TestPlayerID");
    }

    Testing::TempFolder folder;
};

TEST_F(SaveStoreTest, SectionsAndRecordsRoundTripThroughTheFile) {
    SaveStore store(file());
    // Missing is the normal first start: unlike Broken, it leaves the store writable.
    EXPECT_EQ(store.Read(), SaveStore::ReadResult::Missing);
    store.Set("TownScene", "TownScene_SpawnPosition", R"({"x":1.5})");
    store.Set(SaveStore::kSceneIndependent, "GameSettings", R"({"valueSettings":{"Fps":60}})");
    // A record is stored as a string even when it holds JSON itself, so its quotes are escaped
    // once more in the file.
    store.Set(SaveStore::kSceneIndependent, "TestPlayerID", "{\"tester\":false,\"note\":\"quote \\\" here\"}");
    ASSERT_TRUE(store.Write());

    SaveStore again(file());
    ASSERT_EQ(again.Read(), SaveStore::ReadResult::Read);
    EXPECT_EQ(again.sections(), store.sections());
    EXPECT_EQ(again.Get("TownScene", "TownScene_SpawnPosition"), R"({"x":1.5})");
    // An identifier counts only within its section, so the same one under another scene finds
    // nothing.
    EXPECT_FALSE(again.Get("LoginScene", "TownScene_SpawnPosition"));
    EXPECT_TRUE(again.Remove("TownScene", "TownScene_SpawnPosition"));
    EXPECT_FALSE(again.Get("TownScene", "TownScene_SpawnPosition"));
}

// The file is the compact dump of one ordered JSON object; records whose text changed between
// writes, and texts that need escaping (quotes, control characters, bad UTF-8), included.
TEST_F(SaveStoreTest, TheFileTextIsTheCompactJsonDumpOfTheStore) {
    SaveStore store(file());
    store.Read();
    // Builds the wanted text by the slower route through a Json document. It reads the sections
    // anew on each call, so it follows every change made to the store in between.
    auto expected = [&] {
        Json json = Json::object();
        for (const auto& [name, section] : store.sections()) {
            Json& s = json[name] = Json::object();
            for (const auto& [id, text] : section) s[id] = text;
        }
        return ToJsonText(json);
    };
    EXPECT_EQ(store.ToText(), "{}");
    store.Set("Town\"Scene", "Spawn\n", R"({"x":1.5})");
    // Of the last two bytes, JSON demands an escape for 0x01 but not for 0x7f.
    store.Set(SaveStore::kSceneIndependent, "Quotes", "{\"note\":\"a \\\" b\\\\ c\"}\t\x01\x7f");
    store.Set(SaveStore::kSceneIndependent, "Broken", std::string("caf\xc3\xa9 \xff\xfe end"));
    store.Set("Empty", "Nothing", "");
    EXPECT_EQ(store.ToText(), expected());
    // ToText has already run once, so this shows that no escaped text from that run is used again
    // for a changed record.
    store.Set(SaveStore::kSceneIndependent, "Quotes", "changed \"again\"");
    EXPECT_TRUE(store.Remove("Empty", "Nothing"));
    EXPECT_EQ(store.ToText(), expected());
    // A record's escaped text is rewritten in the room it had: longer, then shorter, then back.
    store.SetCopy(SaveStore::kSceneIndependent, "Quotes", "a much longer text than before, \"quoted\" \xe4\xb8\xad");
    EXPECT_EQ(store.ToText(), expected());
    store.SetCopy(SaveStore::kSceneIndependent, "Quotes", "s");
    store.Set("Empty", "Nothing", "back");
    EXPECT_EQ(store.ToText(), expected());
    ASSERT_TRUE(store.Write());
    EXPECT_EQ(Files::ReadAllText(file()), expected());
}

TEST_F(SaveStoreTest, EachWriteKeepsThePreviousStoreAsBackup) {
    SaveValue("v1");
    // The first write has no earlier store to keep. The second one turns v1 into the backup and
    // puts v2 in its place.
    EXPECT_FALSE(Files::Exists(folder / "save.json.bak"));
    SaveValue("v2");
    SaveStore backup(folder / "save.json.bak");
    ASSERT_EQ(backup.Read(), SaveStore::ReadResult::Read);
    EXPECT_EQ(backup.Get(SaveStore::kSceneIndependent, "TestPlayerID"), "v1");
    EXPECT_EQ(ReadValue(), "v2");
    EXPECT_FALSE(Files::Exists(Files::TemporaryFile(folder / "save.json")));
}

TEST_F(SaveStoreTest, AnUnreadableStoreWithoutBackupIsReportedKeptAndNeverWritten) {
    // Being valid JSON is not enough: the root and each section must be objects, which rules out
    // [1,2,3] and a section that is a string. An empty file is broken too, unlike a missing one.
    for (const std::string& content : std::vector<std::string>{
             R"({"SceneIndependent":{"TestPlayerID":"{\"firstLoad\":fal)", "garbage \x01\x02", "", "[1,2,3]",
             R"({"SceneIndependent":"not a section"})",
             // a record nested far too deep to write back
             R"({"SceneIndependent":{"TestPlayerID":)" + std::string(100000, '[') + std::string(100000, ']') + "}}"}) {
        folder.Write("save.json", content);
        SaveStore store(file());
        std::string error;
        EXPECT_EQ(store.Read(&error), SaveStore::ReadResult::Broken) << content.substr(0, 60);
        EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
        EXPECT_TRUE(store.blocked());
        // Changing a blocked store in memory is allowed; it is the write that must fail and leave
        // the file as it was, byte for byte.
        store.Set(SaveStore::kSceneIndependent, "TestPlayerID", "defaults");
        EXPECT_FALSE(store.Write(&error));
        EXPECT_EQ(folder.Read("save.json"), content);
    }
}

// Something other than a file under the store's name (or its backup's) is no first start: the
// store is unreadable and nothing is written beside it or in its place.
TEST_F(SaveStoreTest, AFolderOrLinkInPlaceOfTheStoreIsUnreadableAndLeftAlone) {
    // Holds the path that gets occupied, the action that occupies it, and the words the error must
    // contain.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    // The folder comes with and without contents, and the link points nowhere. In the last case
    // there is no store at all, yet an unusable backup must still keep this from passing as a
    // first start.
    const std::vector<Case> cases{
        {"save.json", [&] { std::filesystem::create_directories(folder / "save.json" / "x"); }, "is a folder, not a file"},
        {"save.json", [&] { std::filesystem::create_directory(folder / "save.json"); }, "is a folder, not a file"},
        {"save.json", [&] { std::filesystem::create_symlink(folder / "nowhere", folder / "save.json"); }, "is not a regular file"},
        {"save.json.bak", [&] { std::filesystem::create_directory(folder / "save.json.bak"); }, "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left: remove_all takes folders with their contents,
        // removes a link and not its target, and accepts a path that does not exist.
        std::filesystem::remove_all(folder / "save.json");
        std::filesystem::remove_all(folder / "save.json.bak");
        c.make();
        SaveStore store(file());
        std::string error;
        EXPECT_EQ(store.Read(&error), SaveStore::ReadResult::Broken) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        store.Set(SaveStore::kSceneIndependent, "TestPlayerID", "defaults");
        EXPECT_FALSE(store.Write(&error));
        // Exists is false for a folder or a dangling link, while Present is true for whatever
        // holds the name. Together they show that no file was written and that the obstacle is
        // still there.
        EXPECT_FALSE(Files::Exists(file())) << c.says;
        EXPECT_TRUE(Files::Present(folder / c.name)) << c.says;
    }
}

TEST_F(SaveStoreTest, ABrokenStoreFallsBackToItsBackupAndKeepsTheBrokenFileAside) {
    SaveValue("v1");
    SaveValue("v2");
    // At this point v2 is the store and v1 its backup, so cutting the store short loses v2 and
    // must bring back v1.
    folder.Write("save.json", "{\"SceneIndep");
    Testing::LogCapture log;
    SaveStore::ReadResult result;
    EXPECT_EQ(ReadValue(&result), "v1");
    EXPECT_EQ(result, SaveStore::ReadResult::RestoredFromBackup);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "its backup was read instead"));
    EXPECT_EQ(folder.Read("save.json.broken"), "{\"SceneIndep");

    // The next write replaces the broken file but leaves the good backup alone.
    SaveValue("v3");
    EXPECT_EQ(ReadValue(), "v3");
    SaveStore backup(folder / "save.json.bak");
    backup.Read();
    EXPECT_EQ(backup.Get(SaveStore::kSceneIndependent, "TestPlayerID"), "v1");
}

TEST_F(SaveStoreTest, AMissingStoreWithABackupReadsTheBackup) {
    SaveValue("v1");
    SaveValue("v2");
    // Leaves only the backup, which holds v1 after the two saves.
    std::filesystem::remove(file());
    Testing::LogCapture log;
    SaveStore::ReadResult result;
    EXPECT_EQ(ReadValue(&result), "v1");
    EXPECT_EQ(result, SaveStore::ReadResult::RestoredFromBackup);
    // A missing store whose backup is broken is not a first start either.
    folder.Write("save.json.bak", "junk");
    ReadValue(&result);
    EXPECT_EQ(result, SaveStore::ReadResult::Broken);
}

// A writer killed at each step of a save leaves the old store or the new one, never a broken one.
TEST_F(SaveStoreTest, AProcessKilledInTheMiddleOfASaveLeavesAReadableStore) {
    // Long values make a half-written file differ plainly from a whole one.
    const std::string oldValue(4000, 'o');
    const std::string newValue(4000, 'n');
    // The name must match the one Files reports to its step hook, and newExpected tells which
    // value a reader should find after a kill at that step.
    struct Step {
        const char* name;
        bool newExpected;
    };
    // The rename is the turning point: a kill at any step before it leaves the old value in place,
    // and one right after it leaves the new value.
    for (Step step : {Step{"temporary half written", false}, Step{"temporary written", false},
                      Step{"temporary synced", false}, Step{"backup kept", false}, Step{"renamed", true}}) {
        SaveValue(oldValue);
        SaveValue(oldValue);  // a backup exists too
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string target = step.name;
            // Set in the child only, so the parent's own saves are not touched. SIGKILL cannot be
            // caught, so no destructor or clean-up runs, as in a real crash.
            Files::SetStepHook([target](std::string_view s) {
                if (s == target) raise(SIGKILL);
            });
            SaveStore store(file());
            store.Read();
            store.Set(SaveStore::kSceneIndependent, "TestPlayerID", newValue);
            store.Write();
            // A plain exit code makes WIFSIGNALED false in the parent, so a misspelt or dropped
            // step name fails the test. _exit also keeps the child from returning into the test
            // and running the fixture's destructors.
            _exit(3);  // the step was never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << step.name << " was not reached";
        EXPECT_EQ(WTERMSIG(status), SIGKILL);

        SaveStore::ReadResult result;
        std::optional<std::string> value = ReadValue(&result);
        EXPECT_EQ(result, SaveStore::ReadResult::Read) << step.name;
        EXPECT_EQ(value, step.newExpected ? newValue : oldValue) << step.name;
        SaveStore backup(folder / "save.json.bak");
        // The backup has to be readable at every step too, not just the store.
        EXPECT_EQ(backup.Read(), SaveStore::ReadResult::Read) << step.name;
        // A leftover temporary file does no harm to the next save.
        SaveValue(oldValue);
        EXPECT_EQ(ReadValue(), oldValue);
    }
}

// Two game processes saving into one folder at once: each write goes through its own temporary,
// so the store on disk is always one whole store or the other, never a mix of both.
TEST_F(SaveStoreTest, TwoProcessesWritingAtOnceNeverLeaveABrokenStore) {
    // Each value is one letter repeated, so a file mixed from two writers could not begin with
    // 40000 of the same letter and pass the check below.
    const std::string a(40000, 'a'), b(40000, 'b');
    SaveValue(a);
    std::vector<pid_t> children;
    for (const std::string* value : {&a, &b}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveStore store(file());
            store.Read();
            for (int i = 0; i < 40; ++i) {
                // The number makes each write differ from the last, as in a0 to a39, and comes at
                // the end so that the text still starts with the writer's own value.
                store.Set(SaveStore::kSceneIndependent, "TestPlayerID", *value + std::to_string(i));
                // A refused or failed write ends the child with a code other than 0, which the
                // parent reports.
                if (!store.Write()) _exit(4);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    // Both writers must have ended before the files are judged, or a temporary still in use would
    // count as left behind.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    for (const char* name : {"save.json", "save.json.bak"}) {
        SaveStore store(folder / name);
        ASSERT_EQ(store.Read(), SaveStore::ReadResult::Read) << name;
        std::optional<std::string> value = store.Get(SaveStore::kSceneIndependent, "TestPlayerID");
        ASSERT_TRUE(value) << name;
        EXPECT_TRUE(value->starts_with(a) || value->starts_with(b)) << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path() << " was left";
}

}  // namespace
}  // namespace Duskreach::Engine
