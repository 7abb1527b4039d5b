// The run's passive list: grades, slots, limit breaks and the restore from the run record.
#include "passives/player_passives_manager.h"

#include "../player/player_rig.h"
#include "foundation/shared/game_static_events.h"
#include "passives/stat_bonus_passive.h"
#include "passives/stat_passive_component.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <map>

namespace Duskreach::Passives {
namespace {

using Combat::Stats;
using Foundation::GameStaticEvents;

// A blessing that counts its executions.
class CountingPassive : public PassiveAbility {
public:
    // Mutable because ExecutePassiveAbility is const, yet has to count.
    mutable int executed = 0;
    void ExecutePassiveAbility(Engine::Object&) const override { ++executed; }
};

// The id joins name and grade, such as SoulFire-2, so grades of one passive share a name but
// differ in id. The category is SoulFire whatever the name is.
std::shared_ptr<CountingPassive> Blessing(const std::string& name, int grade) {
    auto p = std::make_shared<CountingPassive>();
    p->passiveName = name;
    p->passiveGrade = grade;
    p->passiveID = name + "-" + std::to_string(grade);
    p->passiveCategory = Player::PassiveCategory::SoulFire;
    return p;
}

// The stat-boost counterpart of Blessing, with the same id scheme. The additive flag decides
// whether grades of one name sum up or replace each other.
std::shared_ptr<StatBonusPassive> Boost(const std::string& name, int grade, Stats stat, float value, bool additive) {
    auto p = std::make_shared<StatBonusPassive>();
    p->passiveName = name;
    p->passiveGrade = grade;
    p->passiveID = name + "-" + std::to_string(grade);
    p->statsBoost = {{stat, value}};
    p->additive = additive;
    return p;
}

// A player with a passives manager whose assets come from a plain map, so a test decides which ids
// can be resolved. Lambdas here hold a pointer to the fixture, so it must stay where it was built.
struct Fixture {
    Testing::PlayerRig rig;
    PlayerPassivesManager* manager = nullptr;
    std::map<std::string, PassiveRef> assets;
    int picked = 0;
    Engine::Connection pickedConnection;

    explicit Fixture(int executableSlots = 3, int statSlots = 2) {
        // The slot limits are written before the manager is added, since it takes them from the
        // class details.
        rig.details.maxAllowedExecutablePassives = executableSlots;
        rig.details.maxAllowedStatBoostPassives = statSlots;
        manager = &rig.object->AddComponent<PlayerPassivesManager>();
        // An id missing from the map gives null, which is how a saved passive that no longer
        // exists is played.
        manager->resolver = [this](const std::string& id) {
            auto it = assets.find(id);
            return it == assets.end() ? nullptr : it->second;
        };
        rig.Frames(1);
        pickedConnection = GameStaticEvents::OnPassivePicked.Subscribe([this](Player::PassiveCategory) { ++picked; });
    }
    void Add(const PassiveRef& passive) {
        // Registered under its id as well as added, so a restore that knows just the id can find
        // it again.
        assets[passive->passiveID] = passive;
        manager->AddPassive(passive);
    }
};

TEST(PlayerPassivesManagerTest, ASecondGradeRunsItsOwnAssetAndAnnouncesNothing) {
    Fixture f;
    EXPECT_EQ(f.manager->GetMaxAllowedExecutablePassives(), 3) << "slot counts come from the class";
    auto g1 = Blessing("SoulFire", 1);
    auto g2 = Blessing("SoulFire", 2);
    EXPECT_TRUE(f.manager->CanAquirePassive(*g1));
    f.Add(g1);
    f.Add(g2);
    // The first grade announces the pick and the second does not, so two additions count once.
    EXPECT_EQ(f.picked, 1);
    EXPECT_FALSE(f.manager->CanAquirePassive(*g1));
    // Both grades stay in the acquired list, while the current list holds one entry per name, here
    // grade 2.
    EXPECT_EQ(f.manager->PassivesAcquired().size(), 2u);
    EXPECT_EQ(f.manager->CheckPassiveGrade(*g1), 2);
    EXPECT_EQ(f.manager->CurrentExecutablePassives().Get("SoulFire").get(), g2.get());
    EXPECT_EQ(g1->executed + g2->executed, 2);
}

TEST(PlayerPassivesManagerTest, SlotsAndGradeTotalsPerKind) {
    Fixture f(3, 1);
    // Three names fill the three slots, and 3 * 8 = 24 reaches the limit on the sum of grades
    // exactly.
    for (const char* name : {"A", "B", "C"}) f.Add(Blessing(name, 8));
    EXPECT_FALSE(f.manager->CheckExecutablePassiveCount());
    EXPECT_FALSE(f.manager->CheckTotalPassiveAbilityGrades()) << "8+8+8 is not below 24";
    EXPECT_TRUE(f.manager->CheckStatBoostPassiveCount()) << "blessings never take stat-boost slots";
    // The same name replaces its entry and takes no new slot. The lower grade serves to bring the
    // sum down to 8 + 8 + 7 = 23.
    f.Add(Blessing("C", 7));
    EXPECT_TRUE(f.manager->CheckTotalPassiveAbilityGrades()) << "8+8+7 is below 24";
    f.Add(Boost("Vigor", 1, Stats::HP, 10.f, true));
    EXPECT_FALSE(f.manager->CheckStatBoostPassiveCount());
    EXPECT_EQ(f.manager->CurrentExecutablePassives().size(), 3u);
}

TEST(PlayerPassivesManagerTest, EachLimitBreakAddsOneSlotOnce) {
    Fixture f(3, 2);
    // The second event must change nothing: the limit goes from 3 to 4 and not to 5. The
    // stat-boost limit stays at 2 until its own event is raised.
    GameStaticEvents::InvokePassiveAbilityLimitBreakEvent();
    GameStaticEvents::InvokePassiveAbilityLimitBreakEvent();
    EXPECT_EQ(f.manager->GetMaxAllowedExecutablePassives(), 4);
    EXPECT_TRUE(f.manager->CheckPassiveLimitBreak());
    EXPECT_EQ(f.manager->GetMaxAllowedStatBoostPassives(), 2);
    GameStaticEvents::InvokePassiveStatLimitBreakEvent();
    GameStaticEvents::InvokePassiveStatLimitBreakEvent();
    EXPECT_EQ(f.manager->GetMaxAllowedStatBoostPassives(), 3);
}

TEST(PlayerPassivesManagerTest, ARestoreReachesTheLiveTotalsWithoutAnnouncing) {
    Fixture live;
    const float before = live.rig.character->entityStats->StatValue(Stats::HP);
    live.Add(Boost("Vigor", 1, Stats::HP, 10.f, true));
    live.Add(Boost("Vigor", 2, Stats::HP, 15.f, true));
    live.Add(Blessing("SoulFire", 1));
    GameStaticEvents::InvokePassiveAbilityLimitBreakEvent();
    // Additive grades sum, 10 + 15 = 25. Checked as a difference, because the character has HP of
    // its own.
    ASSERT_FLOAT_EQ(live.rig.character->entityStats->StatValue(Stats::HP) - before, 25.f);
    Player::CharacterRunData record;
    live.manager->SavePassives(record);
    // The grade and current-passive maps keep the latest grade per name, while the acquired map
    // keeps all three ids, Vigor-1 included. The restore needs that one to arrive at the full 25.
    EXPECT_EQ(record.passiveGrades.Get("Vigor"), 2);
    EXPECT_EQ(record.currentStatBoostPassives.Get("Vigor"), "Vigor-2");
    EXPECT_EQ(record.passivesAcquired.size(), 3u);

    // Built after the limit break event was raised, so this manager never heard it; the fourth
    // slot it reports below can come only from the record.
    Fixture restored;
    restored.assets = live.assets;
    const float fresh = restored.rig.character->entityStats->StatValue(Stats::HP);
    restored.manager->LoadPassives(record);
    restored.rig.Frames(2);
    EXPECT_EQ(restored.picked, 0);
    EXPECT_FLOAT_EQ(restored.rig.character->entityStats->StatValue(Stats::HP) - fresh, 25.f) << "not only the last grade's 15";
    StatPassiveComponent* component = restored.rig.object->GetComponentInChildren<StatPassiveComponent>();
    ASSERT_NE(component, nullptr);
    EXPECT_FLOAT_EQ(component->StatValue(Stats::HP), 25.f);
    EXPECT_EQ(restored.manager->GetMaxAllowedExecutablePassives(), 4);
    EXPECT_TRUE(restored.manager->CheckPassiveLimitBreak());
    // Asked with a newly made object that was never added, so the grade cannot be found by the
    // asset's address.
    EXPECT_EQ(restored.manager->CheckPassiveGrade(*Blessing("SoulFire", 1)), 1);
}

TEST(PlayerPassivesManagerTest, AnUnknownSavedIdIsDroppedWithAWarning) {
    Fixture f;
    auto known = Blessing("SoulFire", 1);
    f.assets[known->passiveID] = known;
    Player::CharacterRunData record;
    // The dead id is put in each map a real save would fill, next to a passive that resolves, to
    // show that dropping one leaves the other working.
    record.passivesAcquired["Gone-1"] = "Gone-1";
    record.passivesAcquired[known->passiveID] = known->passiveID;
    record.passiveGrades["Gone"] = 1;
    record.passiveGrades["SoulFire"] = 1;
    record.currentExecutablePassives["Gone"] = "Gone-1";
    record.currentExecutablePassives["SoulFire"] = known->passiveID;
    // Has to exist before the load, or the warning would be missed.
    Testing::LogCapture log;
    f.manager->LoadPassives(record);
    f.rig.Frames(2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Gone-1"));
    EXPECT_EQ(known->executed, 1);
    EXPECT_FALSE(f.manager->CurrentExecutablePassives().contains("Gone"));
    Player::CharacterRunData again;
    f.manager->SavePassives(again);
    EXPECT_FALSE(again.passivesAcquired.contains("Gone-1")) << "a dead id is not written back";
}

// A component with progress for the run record.
class Tally : public Engine::Component, public IPassiveLoadable {
public:
    // The key under which SavePassives files the four values and by which LoadPassives finds their
    // owner again.
    std::string id;
    PassiveProgress values{};
    std::string PassiveIdentifier() const override { return id; }
    PassiveProgress GetPassiveData() const override { return values; }
    // The values come back in the order GetPassiveData gave them: 1, 2, 3, 4 returns as a = 1 up
    // to d = 4.
    void LoadPassiveData(int a, int b, int c, int d) override { values = {a, b, c, d}; }
};

TEST(PlayerPassivesManagerTest, ProgressGoesOnlyToTheComponentThatSavedIt) {
    Fixture f;
    Tally& saved = f.rig.object->AddComponent<Tally>();
    saved.id = "Stacks";
    saved.values = {1, 2, 3, 4};
    Player::CharacterRunData record;
    f.manager->SavePassives(record);
    ASSERT_TRUE(record.passiveProgress.contains("Stacks"));

    Fixture g;
    Tally& same = g.rig.object->AddComponent<Tally>();
    same.id = "Stacks";
    Tally& other = g.rig.object->AddComponent<Tally>();
    other.id = "Fresh";
    // Progress with no component to claim it. Handed out by position or to just whichever
    // component is there, the nines would show up in one of the two tallies.
    record.passiveProgress["Nobody"] = Engine::Json::array({9, 9, 9, 9});
    g.manager->LoadPassives(record);
    g.rig.Frames(2);
    EXPECT_EQ(same.values, (PassiveProgress{1, 2, 3, 4}));
    // The record has no entry for this id, so its values stay at their initial zeros.
    EXPECT_EQ(other.values, (PassiveProgress{0, 0, 0, 0}));
}

}  // namespace
}  // namespace Duskreach::Passives
