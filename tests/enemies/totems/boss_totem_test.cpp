/*
 * Raises totems for a boss and checks how their ends reach it. A kill reports true and lowers the
 * boss's count, and the boss staggers when the count reaches zero; a despawn, from age or from the
 * boss's death, reports false and leaves the count alone. A totem reports one end only, whatever
 * hits it afterwards. Damage goes through the totem's health, and the tests watch the boss's
 * event, its count and its state. Totems have to be initialised before the boss is told how many
 * there are.
 */
#include "enemies/totems/boss_totem.h"

#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/render/line_renderer.h"
#include "tests/enemies/enemy_fixture.h"

#include <vector>

namespace Duskreach::Enemies::Totems {
namespace {

using Testing::EnemyFixture;

class BossTotemTest : public EnemyFixture {
public:
    // Level n has 10 n hit points.
    Combat::EntityStatsProgressionSO totemTable = [] {
        // Index 0 holds level 1, so the table covers levels 1 to 30 with 10 to 300 hit points.
        std::vector<float> hp;
        for (int level = 1; level <= 30; ++level) hp.push_back(10.f * static_cast<float>(level));
        return Testing::MakeLevelTable({{Combat::Stats::HP, hp}});
    }();
    Enemy& boss = SpawnBoss({MakePhase({MakeMove(MakeAbility())})});
    BossAI& brain = *Brain(boss).AsBoss();
    // Index 0 counts ends reported as despawns and index 1 counts ends reported as kills.
    int reports[2] = {0, 0};
    // Declared after boss and reports because it subscribes to the one and writes to the other.
    Engine::Connection counting = boss.combatEvents->OnTotemDestroyed.Subscribe([this](bool d) { ++reports[d ? 1 : 0]; });

    BossTotemTest() { Seconds(1.f); }

    // One raise: the totems, then the boss's count, as the raising step does.
    std::vector<Engine::Handle<BossTotem>> Raise(int count, float lifetime = 30.f) {
        // Handles rather than pointers, so a test can ask whether a totem still exists after it
        // has been removed.
        std::vector<Engine::Handle<BossTotem>> raised;
        for (int i = 0; i < count; ++i) {
            BossTotem& totem = BossTotem::Create(world, {2.f * static_cast<float>(i), 3.f, 0.f});
            totem.InitializeTotem(brain, boss.FirePoint.get(), nullptr, nullptr, &totemTable, nullptr, lifetime, nullptr);
            raised.emplace_back(&totem);
        }
        // The boss adds this number to the totems it already counts; the test with two raises
        // relies on that.
        brain.SetTotemCount(count);
        return raised;
    }
    // Deals the damage through Health, so a lethal hit takes the totem's own path to its end
    // instead of calling it directly.
    static void Hit(BossTotem& totem, int amount) {
        totem.object().GetComponent<Combat::Health>()->TakeDamage(Combat::DamageResult({}, {}, amount, Combat::DamageType::Physical, false, false, false));
    }
    bool Staggered() { return In(boss, "BossStaggered"); }
};

TEST_F(BossTotemTest, ATotemOfALevelTwentyBossHasTheLevelTwentyStats) {
    // Set before the raise, since a totem takes its level from the boss when it is set up. Level
    // 20 in the table gives 200 hit points.
    boss.Level = 20;
    auto totems = Raise(1);
    ASSERT_TRUE(totems[0]);
    EXPECT_EQ(totems[0]->totemLevel, 20);
    const auto* health = totems[0]->object().GetComponent<Combat::Health>();
    EXPECT_EQ(health->GetMaxHP(), 200);
    EXPECT_EQ(health->GetCurrentHp(), 200);
    Hit(*totems[0], 50);
    // 200 - 50 leaves 150, and 150 / 200 is 0.75.
    EXPECT_FLOAT_EQ(totems[0]->HealthBarShare(), 0.75f);
}

TEST_F(BossTotemTest, TheEndOfItsLifetimeDespawnsItWithoutCountingOnce) {
    auto totems = Raise(1, 2.f);
    Seconds(2.1f);
    EXPECT_EQ(reports[0], 1);
    EXPECT_EQ(reports[1], 0);
    EXPECT_FALSE(Staggered());
    EXPECT_EQ(brain.totemCount, 1) << "a despawn does not count down";
    ASSERT_TRUE(totems[0]) << "the despawn plays before the totem goes";
    // From here the totem is ending but still in the world, which is the window in which a late
    // hit could report a second time.
    EXPECT_TRUE(totems[0]->IsEnding());
    // A kill during the despawn, and the boss checks meanwhile, report nothing more.
    Hit(*totems[0], 1000);
    Seconds(BossTotem::kDespawnSeconds + 0.1f);
    EXPECT_FALSE(totems[0]);
    EXPECT_EQ(reports[0], 1);
    EXPECT_EQ(reports[1], 0);
}

TEST_F(BossTotemTest, TwoLethalHitsInOneStepCountOnce) {
    auto totems = Raise(2);
    Hit(*totems[0], 1000);
    // No step runs between the hits, so the dead totem is still there to take the second one.
    // Counting it would bring the count from 2 to 0 and stagger the boss with a totem standing.
    Hit(*totems[0], 1000);
    EXPECT_EQ(reports[1], 1);
    EXPECT_EQ(brain.totemCount, 1);
    EXPECT_FALSE(Staggered());
    // The killed totem leaves the world in a step, not inside the hit.
    world.Step(kFrame);
    EXPECT_FALSE(totems[0]);
    Hit(*totems[1], 1000);
    EXPECT_TRUE(Staggered());
}

TEST_F(BossTotemTest, ANewRaiseWhileOldTotemsStandCountsThemAll) {
    auto first = Raise(3);
    auto second = Raise(3);
    // 3 + 3. Were the count replaced by 3 instead, killing the first three would bring it to zero
    // and stagger the boss too early.
    EXPECT_EQ(brain.totemCount, 6);
    for (auto& t : first) Hit(*t, 1000);
    EXPECT_FALSE(Staggered()) << "the old totems' fall must not stagger for the new set";
    for (auto& t : second) Hit(*t, 1000);
    EXPECT_TRUE(Staggered());
}

TEST_F(BossTotemTest, TheBossDyingDespawnsItsTotemsWithinAQuarterSecond) {
    auto totems = Raise(2);
    boss.object().GetComponent<Combat::Health>()->KillEntity();
    // Just over a quarter of a second, the longest a totem may take to notice that its boss is
    // dead.
    Seconds(0.26f);
    for (auto& t : totems) {
        // The handles are still good because the despawn is playing; the totems have started to
        // end but are not gone.
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->IsEnding());
    }
    EXPECT_EQ(reports[0], 2);
    EXPECT_EQ(reports[1], 0);
}

TEST_F(BossTotemTest, TheBeamGrowsToTheBossOverASecondThenFollowsIt) {
    auto totems = Raise(1);
    const auto* beam = totems[0]->energyConnector.get();
    ASSERT_NE(beam, nullptr);
    // Both ends are read before time moves, so the halfway point below is worked out from where
    // the beam set out.
    const Engine::Vec2 start = totems[0]->vfxPrefab->position().xy();
    const Engine::Vec2 end = boss.FirePoint->position().xy();
    Seconds(0.5f);
    // Point 1 is the moving end of the beam. After 0.5 s of the 1 s growth it should be midway,
    // give or take a frame's travel.
    const Engine::Vec2 half = beam->GetPosition(1);
    EXPECT_NEAR(half.x, start.x + (end.x - start.x) * 0.5f, 0.05f);
    EXPECT_NEAR(half.y, start.y + (end.y - start.y) * 0.5f, 0.05f);
    Seconds(0.6f);
    // At 1.1 s the beam is fully grown, so one frame after the boss moves its end must sit on the
    // boss again rather than on the old position.
    boss.object().SetPosition(boss.object().position() + Engine::Vec3{3.f, 0.f, 0.f});
    world.Step(kFrame);
    EXPECT_NEAR(beam->GetPosition(1).x, boss.FirePoint->position().x, 1e-3f);
}

}  // namespace
}  // namespace Duskreach::Enemies::Totems
