/*
 * Drives a GearComponent through equipment refreshes, saving, loading and game events, using a set
 * effect whose counters the tests can write and read back. The fixture equips two Rare pieces of
 * one set, enough for its two-piece tier, so a refresh makes the component run ProbeAbility, which
 * creates a ProbeEffect under the anchor object. A refresh replaces the effect, so the tests step
 * the world and look it up again instead of keeping a pointer.
 */
#include "gear/gear_component.h"

#include "combat/character_events.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/save/json.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_test_kit.h"
#include "gear/gearing_manager.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace Duskreach::Gear {
namespace {

using Foundation::GameStaticEvents;
using Testing::Definition;

// Counted outside the effect, because an effect destroys its own object on removal. The fixture
// sets it back to 0 for each test.
int removals = 0;

// A set effect with counters, as the named set effects are.
class ProbeEffect : public Engine::Component, public IGearSetRemovable, public IGearSetLoadable {
public:
    GearSetCounters counters{};
    // The object stays in the world until the frame ends, so a test steps once after a removal
    // before it searches again.
    void RemoveEffect() override {
        ++removals;
        object().world().Destroy(object());
    }
    std::string PassiveIdentifier() const override { return "Probe"; }
    IGearSetLoadable* LoadableComponent() override { return this; }
    GearSetCounters GetPassiveData() const override { return counters; }
    // The order matches GetPassiveData: counter 0 is saved as Item1 and counter 3 as Item4.
    void LoadPassiveData(int a, int b, int c, int d) override { counters = {a, b, c, d}; }
};

class ProbeAbility : public GearSetAbility {
public:
    void ExecutePassiveAbility(Engine::Object& user) const override {
        Engine::Object* anchor = user.GetComponent<GearComponent>()->GearComponentsAnchor();
        // The anchor has to be the parent, since Probe() searches only below it.
        auto& effect = user.world().CreateObject("ProbeGearSet", anchor).AddComponent<ProbeEffect>();
        GameStaticEvents::InvokeGearSetActivatedEvent(&effect);
    }
    std::string GetDescription() const override { return "\nprobe"; }
};

class GearComponentTest : public ::testing::Test {
protected:
    GearComponentTest() {
        removals = 0;
        // The tier's entry below asks for this ability through the same kind string, so the two
        // must stay equal.
        GearSetAbilities::Register("GearSetProbe", [](const Engine::Json&) { return std::make_shared<ProbeAbility>(); });
        GearingManager::inventories = fake;
        fake->database["Blade"] = Definition("Blade", Rarity::Rare, GearSetType::ArcanumCalamity, 2);
        fake->database["Band"] = Definition("Band", Rarity::Rare, GearSetType::ArcanumCalamity, 7);
        // The numbers repeat the item classes of the two definitions and become the keys of
        // equippedGears, such as 2 for the blade.
        manager.gearInventoryClasses = {{"Gear_Weapon", 2}, {"Artifact_Ring", 7}};
        GearSetSO tier;
        tier.gearSetType = GearSetType::ArcanumCalamity;
        tier.rarity = Rarity::Rare;
        tier.requiredPieces = 2;
        GearSetAbilityEntry probe;
        probe.kind = "GearSetProbe";
        probe.name = "Probe";
        tier.gearSetAbility.push_back(probe);
        manager.SetGearSets({tier, tier});  // the same ability twice must still act once
        // The ids used here must be those of the equipped slots below, because a refresh finds a
        // piece by its slot's id.
        manager.AcquireGear("blade", fake->FindGear("Blade"));
        manager.AcquireGear("band", fake->FindGear("Band"));
        fake->equipped = {{"Gear_Weapon", "blade", fake->FindGear("Blade")}, {"Artifact_Ring", "band", fake->FindGear("Band")}};
        Engine::Object& player = world.CreateObject("Player");
        events = &player.AddComponent<Player::CharacterEvents>();
        gear = &player.AddComponent<GearComponent>();
        // Subscribed before the start-up frames, so their announcements are counted too. Tests
        // therefore compare with a count taken beforehand, not with 0.
        announced = events->OnGearChanged.Subscribe([this] { ++announcements; });
        world.StepFrames(4, 0.02f);  // start-up: the manager's refresh and the component's first change
    }
    // The pointer is static and would otherwise carry this test's inventories into the next one.
    ~GearComponentTest() override { GearingManager::inventories.reset(); }

    // Searches anew on each call. It gives null once the tier is off, and a result must not be
    // kept across a refresh.
    ProbeEffect* Probe() { return gear->GearComponentsAnchor()->GetComponentInChildren<ProbeEffect>(); }

    std::shared_ptr<Testing::FakeInventories> fake = std::make_shared<Testing::FakeInventories>();
    // Members are initialised from top to bottom, so the world already exists when Instance() is
    // called on the next line.
    Engine::World world;
    GearingManager& manager = GearingManager::Instance();
    Player::CharacterEvents* events = nullptr;
    GearComponent* gear = nullptr;
    int announcements = 0;
    Engine::Connection announced;
};

TEST_F(GearComponentTest, AGearChangeReinstallsEveryEffectWithItsCountersAndAnnouncesAFrameLater) {
    ASSERT_NE(Probe(), nullptr);
    EXPECT_EQ(gear->ActiveGearSets(), std::vector<std::string>{"Probe"});
    Probe()->counters = {5200, 880, 0, 0};
    const int before = announcements;
    std::vector<std::string> hudRemovals;
    Engine::Connection slots = GameStaticEvents::OnPassiveSlotRemoveEvent.Subscribe([&](const std::string& id) { hudRemovals.push_back(id); });

    manager.RefreshEquippedGears();
    // One removal, although the tier is listed twice in the fixture. It has already happened when
    // RefreshEquippedGears returns.
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(hudRemovals, std::vector<std::string>{"Probe"});
    world.Step(0.02f);  // the removed object goes at the end of the frame
    ASSERT_NE(Probe(), nullptr);
    EXPECT_EQ(Probe()->counters, (GearSetCounters{5200, 880, 0, 0}));
    EXPECT_EQ(announcements, before + 1);
    EXPECT_EQ(gear->OnSave(), R"({"Probe":{"Item1":5200,"Item2":880,"Item3":0,"Item4":0}})");

    // The last entry is the ring, so only the blade in class 2 stays: one piece where the tier
    // asks for two.
    fake->equipped.pop_back();  // one piece short of the tier
    manager.RefreshEquippedGears();
    world.Step(0.02f);
    EXPECT_EQ(Probe(), nullptr);
    EXPECT_TRUE(gear->ActiveGearSets().empty());
    EXPECT_EQ(gear->equippedGears, (std::map<int, std::string>{{2, "blade"}}));
}

// Written straight from the table, the text stays the document's, byte for byte.
TEST_F(GearComponentTest, TheSavedTextIsTheCountersDocument) {
    // Covers no sets, an empty id, and an id with quotes and multi-byte characters next to the
    // extreme int values. The map sorts by bytes, so Probe comes before the id starting with S.
    const std::map<std::string, GearSetCounters> tables[] = {
        {},
        {{"", {0, 0, 0, 0}}},
        {{"S\xc3\xa9t \"\xe4\xb8\xad\"", {INT32_MIN, INT32_MAX, -1, 1}}, {"Probe", {5200, 880, 0, 0}}},
    };
    for (const auto& table : tables) {
        gear->gearSetLoadables = table;
        Engine::Json document = Engine::Json::object();
        for (const auto& [id, c] : table) document[id] = {{"Item1", c[0]}, {"Item2", c[1]}, {"Item3", c[2]}, {"Item4", c[3]}};
        EXPECT_EQ(gear->OnSave(), Engine::ToJsonText(document)) << table.size() << " sets";
    }
}

TEST_F(GearComponentTest, GameOverForgetsTheCountersAndASecondLoadOnlyWarns) {
    Probe()->counters = {7, 0, 0, 0};
    // This refresh puts the 7 into the component's table, so that GameOver has something to clear.
    manager.RefreshEquippedGears();
    world.Step(0.02f);
    GameStaticEvents::InvokeGameEvent("GameOver");
    EXPECT_TRUE(gear->gearSetLoadables.empty());
    // Set after the table was emptied, so a 9 at the end can only have come from the live effect.
    Probe()->counters = {9, 0, 0, 0};

    Duskreach::Testing::LogCapture log;
    // Both events fall into one frame, so the second arrives while the routine started by the
    // first is still waiting.
    GameStaticEvents::InvokeGearLoadedEvent();
    GameStaticEvents::InvokeGearLoadedEvent();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "GearLoadedEventRoutine is already activated."));
    world.StepFrames(3, 0.02f);
    ASSERT_NE(Probe(), nullptr);
    EXPECT_EQ(Probe()->counters[0], 9) << "the first-load change kept what the effect had counted since";
}

TEST_F(GearComponentTest, TheSceneRecordLoadsCountersAndIgnoresWhatItCannotRead) {
    gear->OnLoad(R"({"Probe":{"Item1":1,"Item2":2,"Item3":3,"Item4":4}})");
    EXPECT_EQ(gear->gearSetLoadables["Probe"], (GearSetCounters{1, 2, 3, 4}));
    gear->OnLoad("");
    Duskreach::Testing::LogCapture log;
    // The value is not a whole number and three items are absent. The last check shows that
    // neither this text nor the empty one changed the loaded counters.
    gear->OnLoad(R"({"Probe":{"Item1":1.5}})");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to deserialize gear set loadables: "));
    EXPECT_EQ(gear->gearSetLoadables["Probe"], (GearSetCounters{1, 2, 3, 4}));
}

TEST_F(GearComponentTest, TheCharacterReadsTheEquippedPiecesAsModifiers) {
    const GearInstance* blade = manager.Find("blade");
    const auto additive = gear->GetAdditiveModifiers(Combat::Stats::ATK);
    // Each piece gives ATK as its primary stat, hence two entries. Both are at level 0, where the
    // table gives 10.
    ASSERT_EQ(additive.size(), 2u);
    EXPECT_FLOAT_EQ(additive[0], blade->PrimaryStatValue);
    EXPECT_EQ(gear->GetPercentageModifiers(Combat::Stats::CRIT).size(), 2u);
    // CRIT is a percentage stat in the test definitions, so it must not turn up among the additive
    // values as well.
    EXPECT_TRUE(gear->GetAdditiveModifiers(Combat::Stats::CRIT).empty());
}

}  // namespace
}  // namespace Duskreach::Gear
