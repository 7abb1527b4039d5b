/*
 * Exercises the gearing manager as the owner of all pieces: acquiring, equipping, feeding
 * experience, saving and loading. A saved record holds what each piece was given, and loading
 * works out levels and stat values again from the item definitions. Entries whose item or stat
 * table cannot be found are kept aside and written back, while an unreadable record is refused as
 * a whole. Inventories and the first-load check are static hooks that the fixture sets and clears
 * around each test.
 */
#include "gear/gearing_manager.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_record.h"
#include "gear/gear_test_kit.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Gear {
namespace {

using Foundation::GameStaticEvents;
using Testing::Definition;
using Testing::FakeInventories;

// Swaps the first match of a piece of saved text. If the text is not found, the test fails but
// goes on, so a change in the record's layout is reported instead of throwing.
std::string OutOfRange(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class GearingManagerTest : public ::testing::Test {
protected:
    GearingManagerTest() {
        Engine::SharedRandom::Seed(3);
        fake->database["Sword"] = Definition("Sword");
        // The only template below is Rare, so this Epic ring gets no affix while the sword does.
        fake->database["Ring"] = Definition("Ring", Rarity::Epic, GearSetType::None, 7);
        GearingManager::inventories = fake;
        manager.allGearBonuses = {{.stat = Combat::Stats::HP, .rarity = Rarity::Rare, .baseValue = 1.f, .maxValue = 9.f,
                                   .valueIncrements = {0.5f, 1.5f}}};
    }
    // Both hooks are static and would otherwise reach into the next test.
    ~GearingManagerTest() override {
        GearingManager::inventories.reset();
        GearingManager::accountFirstLoad = nullptr;
    }
    // Fills only the slot. Without a piece acquired under the same id, a refresh reports an error
    // for it.
    void Equip(const std::string& inventory, const std::string& id, const std::string& item) {
        fake->equipped.push_back({inventory, id, fake->FindGear(item)});
    }
    std::shared_ptr<FakeInventories> fake = std::make_shared<FakeInventories>();
    Engine::World world;
    GearingManager& manager = GearingManager::Instance();
};

TEST_F(GearingManagerTest, TheRecordKeepsEachPieceAndRecomputesLevelsAndStatsFromIt) {
    GearInstance* a = manager.AcquireGear("a", fake->FindGear("Sword"));
    GearInstance* b = manager.AcquireGear("b", fake->FindGear("Sword"));
    ASSERT_TRUE(a && b);
    // 2345 points pass 23 thresholds, which gives the level 23 expected after loading.
    a->GainGearExperience(2345.f);
    a->BreakLevelLimit();
    a->gearBonuses[0].SoulBind();
    EXPECT_EQ(manager.AcquireGear("a", fake->FindGear("Ring")), a) << "an owned id keeps its piece";
    const std::string saved = manager.OnSave();
    // Read now, because clearing the map on the next line leaves a and b dangling.
    const std::size_t bonuses = a->gearBonuses.size();

    manager.acquiredGears.clear();  // frees a and b
    manager.OnLoad(saved);
    ASSERT_EQ(manager.acquiredGears.size(), 2u) << "two pieces of one item stay two";
    const GearInstance& loaded = *manager.Find("a");
    EXPECT_EQ(loaded.GearLevel, 23);
    // Entry 23 of the ATK table is 56.
    EXPECT_FLOAT_EQ(loaded.PrimaryStatValue, 10.f + 2.f * 23.f);
    EXPECT_TRUE(loaded.isLevelLimitBroken);
    ASSERT_EQ(loaded.gearBonuses.size(), bonuses);
    EXPECT_TRUE(loaded.gearBonuses[0].soulBinded);
    // Compares pointers: both swords must refer to the same definition object, not to equal
    // copies.
    EXPECT_EQ(loaded.gear, manager.Find("b")->gear) << "one shared definition";
    EXPECT_EQ(manager.OnSave(), saved);
    EXPECT_EQ(saved.find("GearLevel"), std::string::npos) << "levels are not stored";
}

// The record leaves out the stat tables that are the item's own; a record written with every
// table (as before) reads back to the same piece, and so does one whose table is its own.
TEST_F(GearingManagerTest, StatTablesAreLeftOutWhenTheyAreTheItemsOwnAndOldFullRecordsStillLoad) {
    GearInstance* a = manager.AcquireGear("a", fake->FindGear("Sword"));
    ASSERT_NE(a, nullptr);
    a->GainGearExperience(1234.f);
    // A copy, since the piece itself is erased from the map below.
    const GearInstance before = *a;
    const std::string compact = manager.OnSave();
    EXPECT_EQ(compact.find("primaryStatLevels"), std::string::npos);
    EXPECT_EQ(compact.find("secondaryStatLevels"), std::string::npos);
    Engine::Json full = Engine::Json::object();
    // PieceToJson writes the stat tables in any case, which gives the full form of the record to
    // set against the compact one.
    full["a"] = PieceToJson(*a);
    ASSERT_TRUE(full["a"].contains("primaryStatLevels"));
    GearInstance mine = *a;
    // One entry differing from the item's table is enough for the whole table to be written. The
    // secondary one is untouched and stays out.
    mine.Primary.levels[0] += 1.f;  // a table of its own is written out
    // Erased first, because emplace leaves an existing entry as it is. From here on, a is no
    // longer valid.
    manager.acquiredGears.erase("a");
    manager.acquiredGears.emplace("a", mine);
    const std::string own = manager.OnSave();
    EXPECT_NE(own.find("primaryStatLevels"), std::string::npos);
    EXPECT_EQ(own.find("secondaryStatLevels"), std::string::npos);

    const auto same = [](const GearInstance& x, const GearInstance& y) {
        EXPECT_EQ(x.GearLevel, y.GearLevel);
        EXPECT_FLOAT_EQ(x.PrimaryStatValue, y.PrimaryStatValue);
        EXPECT_EQ(x.Primary, y.Primary);
        EXPECT_EQ(x.Secondary, y.Secondary);
        EXPECT_EQ(x.gearBonuses, y.gearBonuses);
    };
    // The cast gives the three pairs one type, as the braced list requires; mine is not const,
    // while before is.
    for (const auto& [text, expected] : {std::pair{compact, &before}, std::pair{full.dump(), &before}, std::pair{own, static_cast<const GearInstance*>(&mine)}}) {
        manager.OnLoad(text);
        ASSERT_TRUE(manager.Find("a")) << text;
        same(*manager.Find("a"), *expected);
        EXPECT_FALSE(manager.loadFailed);
    }

    // Left out, but the item has no table for that stat any more: kept as read, not invented.
    std::string orphan = compact;
    // The sword has tables for ATK and CRIT only, so changing the saved primary stat to MP leaves
    // nothing to fill the gap from.
    const std::string stat = "\"primaryStat\":" + std::to_string(static_cast<int>(before.Primary.stat));
    ASSERT_NE(orphan.find(stat), std::string::npos);
    orphan.replace(orphan.find(stat), stat.size(), "\"primaryStat\":" + std::to_string(static_cast<int>(Combat::Stats::MP)));
    Duskreach::Testing::LogCapture log;
    manager.OnLoad(orphan);
    // No piece is made, but its entry is held for the next save.
    EXPECT_EQ(manager.Find("a"), nullptr);
    EXPECT_TRUE(manager.keptEntries().contains("a"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "saved no stat table"));
}

// The record's own compact text is read without a tree; any other layout of the same record
// (here spread over lines) is read the general way, to the same pieces.
TEST_F(GearingManagerTest, TheWrittenRecordAndAnyOtherLayoutOfItReadToTheSamePieces) {
    for (const char* id : {"a", "b"}) manager.AcquireGear(id, fake->FindGear("Sword"))->GainGearExperience(777.f);
    // Makes the two pieces differ, so that a mix-up between them would show in the saved text.
    manager.Find("b")->gearBonuses[0].SoulBind();
    const std::string written = manager.OnSave();
    // Indented by two spaces: the same content with different bytes.
    const std::string spread = Engine::Json::parse(written).dump(2);
    std::vector<std::pair<std::string, SerializedGearInstance>> pieces;
    // The direct reader accepts only the manager's own layout. A false result, as for the two
    // texts below, leaves the record to the general parser.
    EXPECT_TRUE(ReadWrittenRecord(written, pieces));
    EXPECT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(ReadWrittenRecord(spread, pieces));
    // Only the closing brace is missing, so the reader must check the text to its very end.
    EXPECT_FALSE(ReadWrittenRecord(written.substr(0, written.size() - 1), pieces));
    std::vector<std::string> reads;
    for (const std::string& text : {written, spread}) {
        manager.OnLoad(text);
        ASSERT_EQ(manager.acquiredGears.size(), 2u);
        EXPECT_FALSE(manager.loadFailed);
        reads.push_back(manager.OnSave());
    }
    // Both layouts must save back to the first bytes, so how a record was read leaves no trace in
    // it.
    EXPECT_EQ(reads[0], written);
    EXPECT_EQ(reads[1], written);
}

TEST_F(GearingManagerTest, AnUnknownItemIsReportedLeftOutOfThePiecesAndWrittenBackUnchanged) {
    manager.AcquireGear("a", fake->FindGear("Sword"));
    manager.AcquireGear("gone", fake->FindGear("Ring"));
    const std::string saved = manager.OnSave();
    // From here the record names an item that the inventories no longer know.
    fake->database.erase("Ring");
    Duskreach::Testing::LogCapture log;
    manager.OnLoad(saved);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Gear with ID Ring not found in Item Cache."));
    EXPECT_FALSE(manager.acquiredGears.contains("gone"));
    // Parsed documents are compared, so the layout and order of the entries do not matter here.
    EXPECT_EQ(Engine::ParseJson(manager.OnSave()), Engine::ParseJson(saved)) << "the entry survives the next save";
    fake->database["Ring"] = Definition("Ring", Rarity::Epic);
    // The kept entry goes out with the save and is tried again on loading, now that its item
    // exists.
    manager.OnLoad(manager.OnSave());
    EXPECT_TRUE(manager.acquiredGears.contains("gone")) << "and comes back when the item does";
}

// The record as it was first put together: each id's dump, then its piece's text or the kept
// entry's dump. The writer's text must stay this, byte for byte.
std::string AssembledRecord(const GearingManager& manager) {
    // Invalid UTF-8 is replaced instead of raising an exception, which the JSON library would do
    // by default.
    const auto dump = [](const Engine::Json& json) { return json.dump(-1, ' ', false, Engine::Json::error_handler_t::replace); };
    std::string out = "{";
    for (const auto& [id, piece] : manager.acquiredGears) {
        // The text begins with one brace, so a size above 1 means an entry is already there and a
        // comma is due.
        if (out.size() > 1) out += ',';
        out += dump(Engine::Json(id)) + ':';
        AppendPieceText(out, piece);
    }
    for (const auto& [id, entry] : manager.keptEntries()) {
        // An id that is owned again is written once, from its piece; the kept entry gives way.
        if (manager.acquiredGears.contains(id)) continue;
        if (out.size() > 1) out += ',';
        out += dump(Engine::Json(id)) + ':' + dump(entry);
    }
    return out + '}';
}

TEST_F(GearingManagerTest, TheSavedTextIsTheAssembledRecord) {
    EXPECT_EQ(manager.OnSave(), AssembledRecord(manager)) << "no piece at all";
    // The empty string is accepted as an id and must appear in the record like any other.
    manager.AcquireGear("", fake->FindGear("Sword"));
    // The literal is split because the letter e is a hex digit and would be read as part of the
    // escape before it. The final byte is not valid UTF-8, which puts the replacement rule to use.
    manager.AcquireGear("\xc3\xa9p\xc3\xa9" "e \"\xe4\xb8\xad\" \xff", fake->FindGear("Ring"));
    manager.AcquireGear("gone", fake->FindGear("Ring"))->GainGearExperience(1e9f);
    EXPECT_EQ(manager.OnSave(), AssembledRecord(manager)) << "odd ids";
    fake->database.erase("Ring");
    Duskreach::Testing::LogCapture log;
    manager.OnLoad(manager.OnSave());
    // Makes sure the last comparison really covers kept entries.
    ASSERT_FALSE(manager.keptEntries().empty());
    EXPECT_EQ(manager.OnSave(), AssembledRecord(manager)) << "entries kept for an unknown item";
}

TEST_F(GearingManagerTest, AnUnreadableRecordRaisesLoadFailedAndKeepsThePieces) {
    manager.AcquireGear("a", fake->FindGear("Sword"));
    std::vector<std::string> store;
    // Collects the store's events, to show that each bad record raises exactly one load failure.
    Engine::Connection heard = Engine::SaveSystem::OnStoreEvent().Subscribe([&](const std::string& e) { store.push_back(e); });
    const std::string valid = manager.OnSave();
    // In turn: broken syntax, a list instead of an object, a piece with a wrong field, a record
    // cut in half, a stat number out of range, and negative experience. The last two edit a valid
    // record, so only the range of a value is wrong.
    for (const std::string& bad : {std::string("{not json"), std::string("[]"), std::string(R"({"x":{"gearGuid":1}})"),
                                  valid.substr(0, valid.size() / 2),
                                  OutOfRange(valid, "\"primaryStat\":1", "\"primaryStat\":99"),
                                  OutOfRange(valid, "\"gearProgressionExp\":0,", "\"gearProgressionExp\":-5,")}) {
        store.clear();
        Duskreach::Testing::LogCapture log;
        manager.OnLoad(bad);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to deserialize GearingManager data: ")) << bad;
        EXPECT_EQ(store, std::vector<std::string>{Engine::SaveSystem::kLoadFailed}) << bad;
        // A failed load must not empty the map; the piece acquired before it is still owned.
        EXPECT_TRUE(manager.acquiredGears.contains("a")) << bad;
    }
}

TEST_F(GearingManagerTest, EquippedPiecesGainExperienceAndSumTheirModifiers) {
    manager.gearInventoryClasses = {{"Gear_Weapon", 2}, {"Artifact_Ring", 7}};
    GearInstance* sword = manager.AcquireGear("s", fake->FindGear("Sword"));
    GearInstance* stored = manager.AcquireGear("t", fake->FindGear("Sword"));
    // Only this slot is complete. The second has no piece behind its id, and the third names an
    // inventory missing from the class list, so neither ends up in equippedGears.
    Equip("Gear_Weapon", "s", "Sword");
    Equip("Artifact_Ring", "missing", "Ring");
    Equip("Unlisted", "t", "Sword");
    Duskreach::Testing::LogCapture log;
    int changes = 0;
    Engine::Connection heard = GameStaticEvents::OnGearChanged.Subscribe([&] { ++changes; });
    manager.RefreshEquippedGears();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No gear instance found for missing"));
    EXPECT_EQ(manager.equippedGears, (std::map<int, std::string>{{2, "s"}}));

    // 450 points give level 4, so ATK is 10 + 2 * 4 = 18 and CRIT is 1 + 0.5 * 4 = 3.
    GameStaticEvents::InvokeGearExpGainedEvent(450.f);
    EXPECT_EQ(sword->GearLevel, 4);
    EXPECT_EQ(stored->GearLevel, 0) << "stored pieces gain nothing";
    // Read after the gain, because level 4 is shown level 5, where an affix is upgraded.
    const float affix = sword->gearBonuses[0].currentValue;
    EXPECT_FLOAT_EQ(manager.GetGearAdditiveModifiers(Combat::Stats::ATK), 18.f);
    EXPECT_FLOAT_EQ(manager.GetGearPercentageModifiers(Combat::Stats::CRIT), 3.f);
    EXPECT_FLOAT_EQ(manager.GetGearAdditiveModifiers(Combat::Stats::HP), affix);
}

TEST_F(GearingManagerTest, RefreshRequestsOfOneFrameRefreshOnce) {
    // Without these frames, the start-up refresh would be counted along with the requested one.
    world.StepFrames(3, 0.02f);  // the scene's own start-up refresh
    int changes = 0;
    Engine::Connection heard = GameStaticEvents::OnGearChanged.Subscribe([&] { ++changes; });
    manager.RequestRefresh();
    // The game event asks for a refresh as well, so two requests are open when the frames run.
    GameStaticEvents::InvokeGameEvent("GearChanged");
    // More frames than one refresh needs, so that a second one would show up in the count.
    world.StepFrames(3, 0.02f);
    EXPECT_EQ(changes, 1);
}

TEST_F(GearingManagerTest, TheStartingGearIsGivenOncePerAccountAndNoWipeComesFromAnEmptyId) {
    // Holds a repeated item, an empty id and an unknown one. Only one Sword and one Ring should
    // come of it.
    manager.startingGears = {"Sword", "Sword", "", "Nothing", "Ring"};
    // Reports a first load on each call, so the hook is not what keeps the second AcquireHeldGear
    // from giving the gear again.
    GearingManager::accountFirstLoad = [] { return true; };
    Duskreach::Testing::LogCapture log;
    manager.AcquireHeldGear();
    manager.AcquireHeldGear();
    EXPECT_EQ(manager.acquiredGears.size(), 2u);
    EXPECT_EQ(fake->added, 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Starting gear Nothing"));

    // An empty id must match nothing, and the map keeps both pieces.
    manager.ClearAquiredGears("");
    EXPECT_EQ(manager.acquiredGears.size(), 2u);
    // The id that the fake inventories gave the first sword.
    manager.ClearAquiredGears("Sword#1");
    EXPECT_EQ(manager.acquiredGears.size(), 1u);
}

TEST_F(GearingManagerTest, HeldGearWithoutAPieceGetsOne) {
    // One id is known only from an equipped slot and one only from storage, so both sources have
    // to be searched. The pieces take over these ids.
    Equip("Gear_Weapon", "held", "Sword");
    fake->stored.push_back({"GearInventory", "kept", fake->FindGear("Ring")});
    manager.AcquireHeldGear();
    EXPECT_TRUE(manager.acquiredGears.contains("held"));
    EXPECT_TRUE(manager.acquiredGears.contains("kept"));
}

}  // namespace
}  // namespace Duskreach::Gear
