// The glyph manager: levels from the experience table, the assign and refund rules, the glyph
// stat totals and the account record.
#include "glyphs/glyph_paths_manager.h"

#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "glyph_test_tree.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace Duskreach::Glyphs {
namespace {

using Meta::CharacterClass;
using Foundation::GameStaticEvents;

// A warrior tree: path Valor with layer 0 {a, b} (2 to open) and layer 1 {c}, path Wisdom with
// one layer {d} whose node boosts ATK by 5 a level.
struct GlyphTree : ::testing::Test {
    Engine::World world;
    std::shared_ptr<GlyphNodeSO> a, b, c, d;
    std::shared_ptr<GlyphPathSO> valor, wisdom;
    GlyphPathsManager* manager = nullptr;

    void SetUp() override {
        // The account is static, so it is cleared here and again in TearDown to keep tests apart.
        GlyphPathsManager::account = {};
        GlyphPathsManager::account.unlockedClasses = [] { return std::vector<CharacterClass>{CharacterClass::Warrior}; };
        manager = &GlyphPathsManager::Instance();
        Use({100.f, 250.f, 450.f}, 3);
    }
    void TearDown() override { GlyphPathsManager::account = {}; }

    // Fresh nodes and paths each time, as a new process would read them.
    void Use(std::vector<float> thresholds, int ceiling) {
        // The number after the name is the most points a node can hold: 3 for a, b and d, but 1
        // for c.
        a = Testing::GlyphNode("a-guid", 3, 0);
        b = Testing::GlyphNode("b-guid", 3, 1);
        c = Testing::GlyphNode("c-guid", 1, 0);
        d = Testing::GlyphNode("d-guid", 3, 0, Testing::StatIncrease(Combat::Stats::ATK, 5.f));
        valor = Testing::GlyphPath(CharacterClass::Warrior, GlyphPathType::PathOfValor,
                                   {Testing::GlyphLayer(0, 2, {a, b}), Testing::GlyphLayer(1, 1, {c})});
        wisdom = Testing::GlyphPath(CharacterClass::Warrior, GlyphPathType::PathOfWisdom, {Testing::GlyphLayer(0, 1, {d})});
        manager->UseDesignerData({.glyphPointsCeiling = ceiling, .glyphLevels = std::move(thresholds), .glyphPaths = {valor, wisdom}});
        // Chosen after the designer data is in place, since the class selects among the paths just
        // handed over.
        manager->SetCurrentClass(CharacterClass::Warrior);
    }
    // Experience for the given glyph level on the 10-per-level table of ceiling 10.
    void LevelTo(int level) {
        // Level 1 needs nothing and each threshold opens the next level, so a level needs 10 times
        // the level below it: LevelTo(4) adds 30. The result is the asked level only when the
        // experience starts at zero.
        Use({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 10);
        manager->AddGlyphExp(10.f * static_cast<float>(level - 1));
    }
    void Assign(GlyphPathSO& path, GlyphNodeSO& node, int times) {
        // Goes through TryAssignPoint rather than writing GlyphLevel, so the point counts and the
        // stat totals follow. The caller must have enough experience first.
        for (int i = 0; i < times; ++i) ASSERT_TRUE(manager->TryAssignPoint(path, node)) << node.nodeGuid << " point " << i;
    }
};

TEST_F(GlyphTree, TheLevelFollowsTheThresholdsUpToTheCeiling) {
    EXPECT_EQ(manager->GetGlyphLevel(), 1);
    // Level 1 already brings a point, so the points in hand equal the level as long as none is
    // spent.
    EXPECT_EQ(manager->AvailableGlyphPoints(), 1);
    EXPECT_FLOAT_EQ(manager->GetGlyphExperiencePercentage(), 0.f);
    struct Case {
        float total;
        int level;
    };
    float added = 0.f;
    for (Case step : {Case{99.9f, 1}, Case{100.f, 2}, Case{249.9f, 2}, Case{250.f, 3}, Case{450.f, 3}, Case{5000.f, 3}}) {
        // The table lists totals but the manager takes gains, so only the difference is added:
        // from 100 to 249.9 that is 149.9.
        manager->AddGlyphExp(step.total - added);
        added = step.total;
        EXPECT_EQ(manager->GetGlyphLevel(), step.level) << "at " << step.total;
        EXPECT_EQ(manager->AvailableGlyphPoints(), step.level) << "at " << step.total;
    }
    // At the ceiling the bar is full and the experience still adds up.
    EXPECT_FLOAT_EQ(manager->GetGlyphExperiencePercentage(), 1.f);
    EXPECT_FLOAT_EQ(manager->GetGlyphExp(), 5000.f);
    // One NaN added to the total would make it NaN for good, so such a gain has to be dropped.
    manager->AddGlyphExp(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(manager->GetGlyphExp(), 5000.f);
}

TEST_F(GlyphTree, TheBarFillsAcrossOneLevelsWidth) {
    manager->AddGlyphExp(175.f);  // level 2 spans 100..250
    // The width of the whole level, 250 - 100, whatever has been gained within it.
    EXPECT_FLOAT_EQ(manager->GetExpToNextLevel(), 150.f);
    // What is left to the next threshold, 250 - 175. The percentage below is the gained part over
    // the width, 75 / 150.
    EXPECT_FLOAT_EQ(manager->GetMissingExpToLevelUp(), 75.f);
    EXPECT_FLOAT_EQ(manager->GetGlyphExperiencePercentage(), 0.5f);
}

TEST_F(GlyphTree, PointsGoOneNodePerLayerAndOpenTheLayersAbove) {
    // Ten points are more than the steps below can spend, so a refusal comes from the node and
    // layer rules and not from a lack of points.
    LevelTo(10);
    struct Case {
        const char* what;
        GlyphNodeSO* node;
        GlyphPathSO* path;
        bool allowed;
    };
    // The order matters, since each allowed case changes the tree for those after it. Layer 0
    // opens the next layer at 2 points, so c is refused while a holds 1 and accepted once a holds
    // 2. With points in a, its sibling b stays closed.
    const std::vector<std::vector<Case>> steps = {
        {{"c before layer 0 opens", c.get(), valor.get(), false}, {"a first", a.get(), valor.get(), true}},
        {{"b beside a", b.get(), valor.get(), false}, {"c with layer 0 at 1 of 2", c.get(), valor.get(), false},
         {"a again", a.get(), valor.get(), true}},
        {{"c with layer 0 open", c.get(), valor.get(), true}},
        {{"c at its maximum", c.get(), valor.get(), false}, {"a to its maximum", a.get(), valor.get(), true}},
        {{"a beyond its maximum", a.get(), valor.get(), false}},
    };
    for (const auto& step : steps)
        for (const Case& one : step) EXPECT_EQ(manager->TryAssignPoint(*one.path, *one.node), one.allowed) << one.what;
    // Three points in a and one in c; the refused attempts cost nothing, which leaves 6 of 10.
    EXPECT_EQ(valor->PointsAllocated(), 4);
    EXPECT_EQ(manager->AssignedGlyphPoints(), 4);
    EXPECT_EQ(manager->AvailableGlyphPoints(), 6);
    // The refund frees the layer for the sibling.
    GameStaticEvents::InvokeGlyphPathRefundEvent(valor.get());
    EXPECT_TRUE(manager->TryAssignPoint(*valor, *b));
    EXPECT_EQ(a->GlyphLevel, 0);
}

TEST_F(GlyphTree, NoPointIsGivenWithoutOneAvailable) {
    // At level 1 this spends the only point. The node could hold two more, so the next refusal is
    // about the points alone.
    Assign(*valor, *a, 1);
    EXPECT_FALSE(manager->TryAssignPoint(*valor, *a));
    EXPECT_EQ(a->GlyphLevel, 1);
    EXPECT_EQ(manager->AvailableGlyphPoints(), 0);
}

TEST_F(GlyphTree, RefundsGiveThePointsBack) {
    LevelTo(6);
    Assign(*valor, *a, 3);
    Assign(*wisdom, *d, 2);
    ASSERT_EQ(manager->AvailableGlyphPoints(), 1);
    // Only this path's 3 points return, so 1 becomes 4 and the 2 points in d stay assigned.
    manager->ResetAssignedPoints(*valor);
    EXPECT_EQ(manager->AssignedGlyphPoints(), 2);
    EXPECT_EQ(manager->AvailableGlyphPoints(), 4);
    // The default of -1 tells a missing entry from a stored 0: the refund keeps the node's key and
    // sets it to 0.
    EXPECT_EQ(manager->_allNodesAllocation.Get("a-guid", -1), 0);
    // A path without points changes no count.
    manager->ResetAssignedPoints(*valor);
    EXPECT_EQ(manager->AvailableGlyphPoints(), 4);

    // A loaded pair that disagrees with the level is put right by the refund of the whole tree.
    manager->OnLoad(R"({"glyphPointsData":{"Warrior":{"Item1":9,"Item2":9}}})");
    // Loading takes the pair as it stands, although level 6 cannot give 9 points.
    ASSERT_EQ(manager->AvailableGlyphPoints(), 9);
    bool announced = false;
    Engine::Connection listening = GameStaticEvents::OnGlyphsRefundAll.Subscribe([&] { announced = true; });
    manager->ResetAssignedPoints();
    EXPECT_TRUE(announced);
    EXPECT_EQ(manager->AssignedGlyphPoints(), 0);
    // The refund of everything counts the points anew from the level. Adding up the loaded pair
    // would have given 18.
    EXPECT_EQ(manager->AvailableGlyphPoints(), 6);
    EXPECT_EQ(d->GlyphLevel, 0);
}

TEST_F(GlyphTree, StatTotalsFollowAssignmentsAndMatchARebuild) {
    LevelTo(3);
    Assign(*wisdom, *d, 1);
    // The total follows the assignment at once, without ApplyGlyphNodeEffects.
    EXPECT_FLOAT_EQ(manager->GetGlyphStat(Combat::Stats::ATK), 5.f);
    Assign(*wisdom, *d, 1);
    EXPECT_FLOAT_EQ(manager->GetGlyphStat(Combat::Stats::ATK), 10.f);
    Engine::Object& anchor = world.CreateObject("Anchor");
    manager->ApplyGlyphNodeEffects(anchor);
    // The rebuild starts from nothing. If it added to the running total, two points at 5 would now
    // read 20.
    EXPECT_FLOAT_EQ(manager->GetGlyphStat(Combat::Stats::ATK), 10.f);
    EXPECT_FLOAT_EQ(manager->GetGlyphStat(Combat::Stats::DEF), 0.f);
    // A class without unlocked nodes leaves the totals empty.
    GameStaticEvents::InvokeGlyphPathRefundEvent(wisdom.get());
    manager->ApplyGlyphNodeEffects(anchor);
    // The map itself is empty, so the rebuild drops ATK instead of keeping it with a value of 0.
    EXPECT_TRUE(manager->glyphStats.empty());
}

TEST_F(GlyphTree, TheRecordIsWrittenByClassAndNodeAndReadsBack) {
    // Four points, of which two are spent, so the saved pair below reads 2 and 2.
    LevelTo(4);
    Assign(*valor, *a, 2);
    const std::string text = manager->OnSave();
    EXPECT_NE(text.find(R"("glyphPointsData":{"Warrior":{"Item1":2,"Item2":2}})"), std::string::npos) << text;
    // Nodes without points are written too, and from both paths, so the record names every node of
    // the tree.
    EXPECT_NE(text.find(R"("glyphNodesPointsDistribution":{"a-guid":2,"b-guid":0,"c-guid":0,"d-guid":0})"), std::string::npos)
        << text;
    // The search stops after the digits, so it does not depend on how the fraction of a float is
    // written.
    EXPECT_NE(text.find(R"("glyphExp":{"Warrior":30)"), std::string::npos) << text;
    SerializedGlyphsData record;
    // An assertion, because the comparison after it needs a record that was really read.
    ASSERT_TRUE(Engine::FromJsonText(text, record));
    EXPECT_EQ(Engine::ToJsonText(Engine::Json(record)), text) << "the record's own text, written from the members";

    LevelTo(1);  // a new process: every node at 0
    int loaded = 0;
    Engine::Connection listening = GameStaticEvents::OnGlyphsLoaded.Subscribe([&] { ++loaded; });
    manager->OnLoad(text);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(a->GlyphLevel, 2);
    // The level follows from the loaded experience of 30, which passes the third threshold.
    EXPECT_EQ(manager->GetGlyphLevel(), 4);
    EXPECT_EQ(manager->AvailableGlyphPoints(), 2);
    // Saving what was just loaded gives the same text, so the round trip loses nothing.
    EXPECT_EQ(manager->OnSave(), text);
}

TEST_F(GlyphTree, RecordsThatDoNotFitAreRefusedWholeOrReadWithTheirGaps) {
    LevelTo(4);
    Assign(*valor, *a, 2);
    const std::string before = manager->OnSave();
    int loaded = 0;
    Engine::Connection listening = GameStaticEvents::OnGlyphsLoaded.Subscribe([&] { ++loaded; });
    bool failedRaised = false;
    // The store raises events under several names, so the flag is only ever set here and is
    // cleared before each bad record.
    Engine::Connection store = Engine::SaveSystem::OnStoreEvent().Subscribe(
        [&](const std::string& name) { failedRaised |= name == Engine::SaveSystem::kLoadFailed; });
    struct Bad {
        const char* what;
        const char* text;
    };
    // The first record opens with a valid experience of 0. If loading applied the parts as it read
    // them, the 30 points would be gone before the unknown node is met, and the comparison with
    // the earlier text would show it.
    for (Bad bad : {Bad{"unknown node", R"({"glyphExp":{"Warrior":0},"glyphNodesPointsDistribution":{"gone":2}})"},
                    Bad{"not a record", "[1,2"}, Bad{"wrong type", R"({"glyphExp":{"Warrior":"much"}})"}}) {
        // A new capture for each record, so a message from an earlier one cannot satisfy the
        // check.
        Testing::LogCapture log;
        failedRaised = false;
        manager->OnLoad(bad.text);
        EXPECT_TRUE(failedRaised) << bad.what;
        EXPECT_TRUE(log.Contains("Failed to deserialize Glyphs data: ")) << bad.what;
        EXPECT_EQ(manager->OnSave(), before) << bad.what << ": a refused record changed the glyphs";
    }
    // A refused record must not announce a load, or listeners would refresh for nothing.
    EXPECT_EQ(loaded, 0);
    Engine::SaveSystem::Reset();

    Testing::LogCapture log;
    // An empty object is still a valid record: the load is announced, and each absent part is only
    // logged as an error.
    manager->OnLoad("{}");
    EXPECT_EQ(loaded, 1);
    for (const char* missing : {"No Glyph Exp data found", "No Glyph Nodes data found", "No Glyph Points data found"})
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, missing)) << missing;
    // A saved 0 does not lower a node that holds points.
    manager->OnLoad(R"({"glyphNodesPointsDistribution":{"a-guid":0}})");
    EXPECT_EQ(a->GlyphLevel, 2);
}

TEST_F(GlyphTree, TheRecordSurvivesTheStoreIntoAFreshProcess) {
    // Declared first, so the folder outlives everything in the test that uses its file.
    Testing::TempFolder folder;
    Engine::SaveSystem::Reset();
    Engine::SaveSystem::SetFile(folder / "save.json");
    LevelTo(3);
    Assign(*wisdom, *d, 2);
    // The test never calls OnSave or OnLoad itself; the store has to reach the manager on its own,
    // both here and in Load.
    Engine::SaveSystem::Save();
    // Builds new nodes with no points, so the 2 points found in d at the end can only come from
    // the file.
    LevelTo(1);
    ASSERT_EQ(d->GlyphLevel, 0);
    // The store is static, so it is reset and given its file again, the way a newly started
    // program would set it up.
    Engine::SaveSystem::Reset();
    Engine::SaveSystem::SetFile(folder / "save.json");
    Engine::SaveSystem::Load();
    EXPECT_EQ(d->GlyphLevel, 2);
    EXPECT_EQ(manager->GetGlyphLevel(), 3);
    EXPECT_EQ(manager->AssignedGlyphPoints(), 2);
    Engine::SaveSystem::Reset();
    // Takes the path away from the store, since the temporary folder does not outlast this test.
    Engine::SaveSystem::SetFile({});
}

}  // namespace
}  // namespace Duskreach::Glyphs
