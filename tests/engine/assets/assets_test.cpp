/*
 * Writes asset files into a temporary data folder and loads them by address, by label and as
 * built-in resources. An asynchronous load stays pending until the next world step or an explicit
 * wait, and then its callback runs; handles to the same load share its state. Assets and their
 * typed copies live in a process-wide cache that lasts until it is reset, so the fixture clears it
 * around each test. Broken, missing or mistyped assets give failed handles or null typed results
 * and a log entry that names them.
 */
#include "engine/assets/assets.h"

#include "engine/core/data_folder.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/save/files.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

// The typed view the tests read asset data into. Its defaults matter: a field whose value is
// refused keeps them, which is how speed comes out as 1 in the range test.
struct Stats {
    int hp = 0;
    float speed = 1.f;
};
// Gives the fields to the record reader under their own names, so the JSON keys must be spelled hp
// and speed.
DUSKREACH_RECORD(Stats, hp, speed)

class AssetsTest : public ::testing::Test {
protected:
    // The folder is set before the reset, so the first lookup of a test starts from an empty cache
    // and scans this folder.
    AssetsTest() {
        DataFolder::Set(data.path());
        Assets::Reset();
    }
    // This body runs before the temporary folder member is destroyed, so cache and folder setting
    // are dropped while the files still exist.
    ~AssetsTest() override {
        Assets::Reset();
        DataFolder::Set({});
    }

    // Pastes its arguments into the JSON as they are, with no escaping. The extra text goes
    // between address and data and must bring its own leading comma, as in the label tests.
    void WriteAsset(const std::string& file, const std::string& type, const std::string& address, const std::string& extra,
               const std::string& dataJson) {
        data.Write(file, "{\"type\": \"" + type + "\", \"address\": \"" + address + "\"" + extra + ", \"data\": " +
                             dataJson + "}");
    }

    Testing::TempFolder data;
};

TEST_F(AssetsTest, AnAddressLoadCompletesInALaterFrameWithItsCallback) {
    WriteAsset("stats/warrior.json", "EntityStatsProgressionSO", "Stats/Warrior", "", R"({"hp": 120, "speed": 2.5})");
    World world;
    std::vector<std::string> log;
    AssetHandle handle = Assets::LoadAsync("EntityStatsProgressionSO", "Stats/Warrior", [&](const AssetHandle& h) {
        log.push_back(h.succeeded() ? "loaded" : "failed");
    });
    EXPECT_TRUE(handle.valid());
    // Even with the file at hand the load is not done at once, so callers can rely on the callback
    // coming later than the call.
    EXPECT_FALSE(handle.isDone());
    EXPECT_TRUE(log.empty());
    // The step completes pending loads; the callback has run by the time it returns.
    world.Step(0.016f);
    ASSERT_EQ(log, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(handle.succeeded());
    EXPECT_EQ(handle.result()->type, "EntityStatsProgressionSO");
    EXPECT_EQ(handle.result()->data["hp"], 120);

    auto stats = handle.As<Stats>();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->hp, 120);
    EXPECT_FLOAT_EQ(stats->speed, 2.5f);
    // A second loader shares the same asset and the same typed copy.
    AssetHandle again = Assets::Load("Stats/Warrior");
    EXPECT_EQ(again.result(), handle.result());
    // Compares pointers, not values: both handles get the very same typed object.
    EXPECT_EQ(again.As<Stats>(), stats);
}

// Counts the frames it has begun, which shows exactly when a service brought up late is first run.
struct ProbeService : Service {
    explicit ProbeService(World&) {}
    void BeginFrame() override { ++frames; }
    int frames = 0;
};

TEST_F(AssetsTest, ACallbackMayBringUpAnotherServiceMidFrame) {
    WriteAsset("a.json", "ItemSO", "Items/A", "", "{}");
    World world;
    // GetService creates the service while the world is in the middle of a frame, so adding one
    // must not upset the walk over those already running.
    Assets::LoadAsync("Items/A", [&](const AssetHandle&) { world.GetService<ProbeService>(); });
    world.Step(0.016f);
    ASSERT_NE(world.FindService<ProbeService>(), nullptr);
    world.Step(0.016f);
    // Two steps but one count: the service misses the frame it was made in and joins at the next.
    EXPECT_EQ(world.FindService<ProbeService>()->frames, 1);
}

TEST_F(AssetsTest, AnUnknownAddressLogsAndReturnsNone) {
    Testing::LogCapture log;
    bool called = false;
    AssetHandle handle = Assets::LoadAsync("Nowhere/Nothing", [&](const AssetHandle& h) {
        called = true;
        EXPECT_FALSE(h.succeeded());
    });
    // There is no world here to step, so waiting must complete the load and run its callback by
    // itself.
    handle.WaitForCompletion();
    EXPECT_TRUE(called);
    EXPECT_TRUE(handle.isDone());
    EXPECT_FALSE(handle.succeeded());
    // Both ways of reading a failed load give null instead of throwing.
    EXPECT_EQ(handle.result(), nullptr);
    EXPECT_EQ(handle.As<Stats>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Nowhere/Nothing' was not found"));
}

TEST_F(AssetsTest, BrokenFilesAreNamedInTheLogAndNeverCrashALoad) {
    // Cut off in mid-object, so the file cannot be parsed and its address never becomes known.
    data.Write("broken/half.json", R"({"type": "ItemSO", "address": "Items/Half", "data": {)");
    // Valid JSON with text where hp needs a number, so this one breaks at the typed read and not
    // at the load.
    WriteAsset("broken/wrongdata.json", "EntityStatsProgressionSO", "Stats/Bad", "", R"({"hp": "lots"})");
    data.Write("broken/noaddress.json", R"({"type": "ItemSO", "data": {}})");
    data.Write("settings/volume.json", R"({"music": 3})");  // not an asset: no type, no address
    Testing::LogCapture log;

    EXPECT_FALSE(Assets::Load("Items/Half").succeeded());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "half.json is not valid JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "noaddress.json has no \"address\""));
    // Other JSON in the data folder is passed over in silence; only a file that looks like an
    // asset, as the one with a type but no address does, is complained about.
    EXPECT_FALSE(log.Contains("volume.json"));

    AssetHandle bad = Assets::Load("Stats/Bad");
    // The load succeeds because the file is sound as an asset. The failure shows when the data is
    // read as Stats.
    ASSERT_TRUE(bad.succeeded());
    EXPECT_EQ(bad.As<Stats>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "wrongdata.json"));
    EXPECT_TRUE(log.Contains("hp: type must be number"));

    // The file was there at start-up but is broken now: the load fails with the file named.
    WriteAsset("late.json", "ItemSO", "Items/Late", "", "{}");
    // Forces a new scan, so the address is known from the good file before that file is
    // overwritten below.
    Assets::Reset();
    EXPECT_TRUE(Assets::Exists("Items/Late"));
    data.Write("late.json", "garbage");
    // Earlier messages are dropped so that the next check can only match this load.
    log.Clear();
    EXPECT_FALSE(Assets::Load("Items/Late").succeeded());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "late.json is not a valid asset file"));
}

// Numbers beyond a float's range are named with their file and field and leave the default.
TEST_F(AssetsTest, ANumberNoFloatHoldsKeepsTheDefault) {
    WriteAsset("stats/huge.json", "EntityStatsProgressionSO", "Stats/Huge", "",
               R"({"hp": 3, "speed": 1e39, "nested": {"thrust": -1e300, "list": [1, 1e40]}})");
    Testing::LogCapture log;
    AssetHandle huge = Assets::Load("Stats/Huge");
    ASSERT_TRUE(huge.succeeded());
    std::shared_ptr<const Stats> stats = huge.As<Stats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->hp, 3);
    // 1e39 is above a float's limit of about 3.4e38, so speed keeps its default while hp is still
    // read.
    EXPECT_FLOAT_EQ(stats->speed, 1.f);
    const Json& data = huge.result()->data;
    // A member that does not fit is removed from its object, so a reader sees it as absent.
    EXPECT_FALSE(data["nested"].contains("thrust"));
    // In a list the bad entry becomes 0 instead of being removed, so the entries after it would
    // keep their positions.
    EXPECT_EQ(data["nested"]["list"], Json::parse("[1, 0]"));
    // Nested fields are named by their path from the top of the data, with list entries by index.
    for (const char* field : {"\"speed\"", "\"nested.thrust\"", "\"nested.list[1]\""}) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, "huge.json")) << field;
        EXPECT_TRUE(log.Contains(LogLevel::Error, field)) << field;
    }
}

TEST_F(AssetsTest, ATypeMismatchFailsTheLoad) {
    WriteAsset("a.json", "ItemSO", "Items/A", "", "{}");
    Testing::LogCapture log;
    // The address exists and the file is sound; the requested type alone makes the load fail.
    AssetHandle h = Assets::LoadAsync("EntityStatsProgressionSO", "Items/A");
    h.WaitForCompletion();
    EXPECT_FALSE(h.succeeded());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is of type ItemSO, not EntityStatsProgressionSO"));
}

TEST_F(AssetsTest, LabelLoadsGatherEveryLabelledAssetInFileOrder) {
    WriteAsset("recipes/b.json", "CraftingRecipeSO", "Recipes/B", R"(, "labels": ["crafter", "all"])", "{}");
    WriteAsset("recipes/a.json", "CraftingRecipeSO", "Recipes/A", R"(, "labels": ["crafter"])", "{}");
    WriteAsset("recipes/c.json", "CraftingRecipeSO", "Recipes/C", R"(, "labels": ["blacksmith"])", "{}");
    World world;
    AssetHandle h = Assets::LoadByLabelAsync("crafter");
    world.Step(0.016f);
    ASSERT_TRUE(h.succeeded());
    std::vector<std::string> addresses;
    for (const AssetRef& a : h.results()) addresses.push_back(a->address);
    // The files were written b first, so the result follows file names and not the order of
    // writing. Recipes/C lacks the label and is left out.
    EXPECT_EQ(addresses, (std::vector<std::string>{"Recipes/A", "Recipes/B"}));
    EXPECT_EQ(Assets::AddressesOfType("CraftingRecipeSO").size(), 3u);

    Testing::LogCapture log;
    AssetHandle none = Assets::LoadByLabelAsync("nobody");
    none.WaitForCompletion();
    // A label without assets counts as a failed load, not as a successful empty one.
    EXPECT_FALSE(none.succeeded());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "label 'nobody'"));
}

TEST_F(AssetsTest, AReleasedLoadIsInvalidAndItsCallbackNeverRuns) {
    WriteAsset("a.json", "ItemSO", "Items/A", "", "{}");
    World world;
    bool called = false;
    AssetHandle h = Assets::LoadAsync("Items/A", [&](const AssetHandle&) { called = true; });
    // A second handle to the same load. Releasing the first makes this one invalid as well, so it
    // cannot be used to keep a load alive.
    AssetHandle copy = h;
    h.Release();
    // The load was still pending when released, and two further frames must not run its callback.
    world.StepFrames(2, 0.016f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(copy.valid());
    EXPECT_FALSE(copy.succeeded());
    h.Release();  // twice is harmless

    AssetHandle done = Assets::Load("Items/A");
    ASSERT_TRUE(done.succeeded());
    done.Release();
    // After its release even a finished load gives no result through that handle.
    EXPECT_EQ(done.result(), nullptr);
}

TEST_F(AssetsTest, AFinishedLoadLeavesNothingToTheNextOne) {
    WriteAsset("a.json", "ItemSO", "Items/A", R"(, "labels": ["crafter"])", "{}");
    WriteAsset("b.json", "ItemSO", "Items/B", R"(, "labels": ["crafter"])", "{}");
    WriteAsset("c.json", "OtherSO", "Other/C", "", "{}");
    World world;
    int labelCalls = 0;
    {
        AssetHandle label = Assets::LoadByLabelAsync("crafter", [&](const AssetHandle&) { ++labelCalls; });
        // Queued along with the label load and dropped before the step, so its callback running at
        // all is a failure.
        AssetHandle released = Assets::LoadAsync("ItemSO", "Items/A", [&](const AssetHandle&) { ADD_FAILURE(); });
        released.Release();
        world.Step(0.016f);
        ASSERT_EQ(label.results().size(), 2u);
    }
    // Items/B comes up twice, once after the label load and once after a load of its own, to catch
    // results or callbacks carried over from either.
    for (const char* address : {"Items/B", "Other/C", "Items/B"}) {
        SCOPED_TRACE(address);
        int calls = 0;
        AssetHandle one = Assets::LoadAsync(address, [&](const AssetHandle&) { ++calls; });
        EXPECT_TRUE(one.valid());
        EXPECT_FALSE(one.isDone());
        world.Step(0.016f);
        EXPECT_EQ(calls, 1);
        // Exactly one result; leftovers from the label load would make it more.
        ASSERT_EQ(one.results().size(), 1u);
        EXPECT_EQ(one.result()->address, address);
        EXPECT_TRUE(Assets::Exists(address));
    }
    EXPECT_EQ(labelCalls, 1);
    // A shared beginning of two addresses is not itself an address.
    EXPECT_FALSE(Assets::Exists("Items"));
}

TEST_F(AssetsTest, AnAssetIsReadOnceAndKeptUntilReset) {
    WriteAsset("stats/rogue.json", "EntityStatsProgressionSO", "Stats/Rogue", "", R"({"hp": 80})");
    AssetHandle first = Assets::Load("Stats/Rogue");
    auto stats = first.As<Stats>();
    first.Release();
    // Changes the file behind the cache, so the 80 below can only come from the first read and the
    // 95 after the reset only from a second one.
    WriteAsset("stats/rogue.json", "EntityStatsProgressionSO", "Stats/Rogue", "", R"({"hp": 95})");
    // Nobody holds it any more, and still the next loader gets it without reading the file.
    EXPECT_EQ(Assets::Load("Stats/Rogue").As<Stats>(), stats);
    EXPECT_EQ(stats->hp, 80);
    Assets::Reset();
    EXPECT_EQ(Assets::Load("Stats/Rogue").As<Stats>()->hp, 95);
}

TEST_F(AssetsTest, LoadsRequestedFromALoadsCallbackCompleteInTheNextBatch) {
    WriteAsset("a.json", "ItemSO", "Items/A", "", "{}");
    WriteAsset("b.json", "ItemSO", "Items/B", "", "{}");
    World world;
    // Declared outside the callback so that the handle outlives it and can be checked at the end.
    AssetHandle second;
    std::vector<std::string> log;
    AssetHandle first = Assets::LoadAsync("Items/A", [&](const AssetHandle&) {
        log.push_back("A");
        second = Assets::LoadAsync("Items/B", [&](const AssetHandle&) { log.push_back("B"); });
    });
    // Items/B is requested while this batch is being completed and must wait for the next one;
    // otherwise a callback that keeps loading could hold up the frame.
    world.Step(0.016f);
    EXPECT_EQ(log, std::vector<std::string>{"A"});
    world.Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(second.succeeded());
}

TEST_F(AssetsTest, ABlankGuidIsFilledOnceAndKeptInTheFile) {
    // Laid out by hand with line breaks and indents, so a file that was parsed and written out
    // again in another layout would not match.
    const std::string text = "{\n  \"type\": \"GlyphTreeSO\",\n  \"address\": \"Glyphs/Mage\",\n  \"guid\": \"\",\n"
                             "  \"data\": {\"nodes\": [1, 2]}\n}\n";
    data.Write("glyphs/mage.json", text);
    Guid::Seed(11);
    std::string guid = Assets::Load("Glyphs/Mage").result()->guid;
    ASSERT_TRUE(Guid::IsValid(guid));
    std::string written = data.Read("glyphs/mage.json");
    std::string expected = text;
    // The search stops at the opening quote of the key. Eight characters on is the start of the
    // value, whose two quotes are replaced by the quoted new guid.
    expected.replace(expected.find("\"guid\": \"\"") + 8, 2, "\"" + guid + "\"");
    EXPECT_EQ(written, expected);  // only the guid changed, layout kept

    Assets::Reset();
    // After the reset the guid must come from the file, which shows that the write is picked up
    // and no new one is made.
    EXPECT_EQ(Assets::Load("Glyphs/Mage").result()->guid, guid);
}

TEST_F(AssetsTest, AGuidThatCannotBeWrittenLastsForTheSession) {
    data.Write("q.json", R"({"type": "QuestSO", "address": "Quests/Q", "guid": "", "data": {}})");
    // A folder where the temporary file would go blocks the write, whoever runs the test.
    std::filesystem::create_directory(Files::TemporaryFile(data / "q.json"));
    Testing::LogCapture log;
    AssetHandle first = Assets::Load("Quests/Q");
    std::string guid = first.result()->guid;
    EXPECT_TRUE(Guid::IsValid(guid));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "for this session only"));
    first.Release();
    // No reset in between, so the loaded asset still holds the guid although the file could not
    // take it.
    EXPECT_EQ(Assets::Load("Quests/Q").result()->guid, guid);
    // The failed write leaves the original file as it was.
    EXPECT_NE(data.Read("q.json").find("\"guid\": \"\""), std::string::npos);
}

TEST_F(AssetsTest, BuiltInResourcesLoadByNameFromTheResourcesFolder) {
    WriteAsset("resources/GameResources.json", "GameResources", "GameResources", "", R"({"hp": 5})");
    WriteAsset("other/NotAResource.json", "GameResources", "NotAResource", "", "{}");
    AssetRef r = Resources::Load("GameResources");
    ASSERT_TRUE(r);
    EXPECT_EQ(Resources::Load<Stats>("GameResources")->hp, 5);
    // A repeated load hands out the same asset, as it does for addresses.
    EXPECT_EQ(Resources::Load("GameResources"), r);
    Testing::LogCapture log;
    // The file is a valid asset of the right type but lies outside the resources folder, so it
    // does not count as built in.
    EXPECT_FALSE(Resources::Load("NotAResource"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Built-in resource 'NotAResource'"));
}

TEST_F(AssetsTest, CodeMadeAssetsTakeThePlaceOfFiles) {
    WriteAsset("a.json", "ItemSO", "Items/A", "", R"({"hp": 1})");
    Asset made;
    made.type = "ItemSO";
    made.address = "Items/A";
    made.data = Json{{"hp", 2}};
    // Registered under an address a file also has. The load then gives 2, the registered value,
    // and not the 1 from the file.
    Assets::Register(made);
    EXPECT_EQ(Assets::Load("Items/A").As<Stats>()->hp, 2);
}

TEST_F(AssetsTest, ChangingTheDataFolderReadsTheNewOne) {
    WriteAsset("a.json", "ItemSO", "Items/A", "", "{}");
    EXPECT_TRUE(Assets::Exists("Items/A"));
    Testing::TempFolder other;
    other.Write("b.json", R"({"type": "ItemSO", "address": "Items/B", "data": {}})");
    // Only the folder is changed, without a reset, so the change alone must make the next lookup
    // scan again and forget the old addresses.
    DataFolder::Set(other.path());
    EXPECT_FALSE(Assets::Exists("Items/A"));
    EXPECT_TRUE(Assets::Exists("Items/B"));
}

}  // namespace
}  // namespace Duskreach::Engine
