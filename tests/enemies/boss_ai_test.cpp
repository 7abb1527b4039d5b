#include "enemies/boss_ai.h"

#include "enemy_fixture.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Enemies {
namespace {

using Testing::EnemyFixture;

class BossAITest : public EnemyFixture {
public:
    BossAITest() {
        details->stationaryBehaviour = true;  // stays in its preparation while the player is away
        details->actionCooldown = 2.f;
        details->combatRange = 2.f;
    }
    static BossAI& Boss(Enemy& e) { return *Brain(e).AsBoss(); }
    // Two phases: the first switches below half health at level `unlock`.
    PhaseList TwoPhases(int unlock = 1) {
        auto first = MakePhase({MakeMove(MakeAbility())});
        first->hasSwitchPhase = true;
        first->hpToTransitionToNextPhase = 50.f;
        first->unlockPhaseLevel = unlock;
        auto second = MakePhase({MakeMove(MakeAbility()), MakeMove(MakeAbility())});
        return {first, second};
    }
    void Hit(Enemy& e, float share, int hp) { Brain(e).CombatEvents_OnTakeDamage(share, hp, {}); }
};

TEST_F(BossAITest, TheFirstBurstComesBetweenHalfAndOneAndAHalfCooldownsThenOneCooldownAfterEach) {
    auto phase = MakePhase({MakeMove(MakeAbility())});
    phase->hasPhaseBurst = true;
    phase->phaseBurstCooldown = 10.f;
    float earliest = 1e9f, latest = 0.f;
    for (int seed = 1; seed <= 12; ++seed) {
        Engine::Random::InitState(static_cast<std::uint32_t>(seed));
        Enemy& e = SpawnBoss({phase});
        BossAI& boss = Boss(e);
        int frames = 0;
        while (!boss.CanEnterBurstCombat && frames < 60 * 20) {
            Frames(1);
            ++frames;
        }
        const float seconds = static_cast<float>(frames) * kFrame;
        earliest = std::min(earliest, seconds);
        latest = std::max(latest, seconds);
        if (seed == 1) {
            boss.LoopMovePerformed();
            frames = 0;
            while (!boss.CanEnterBurstCombat && frames < 60 * 20) {
                Frames(1);
                ++frames;
            }
            EXPECT_NEAR(static_cast<float>(frames) * kFrame, 10.f, 2 * kFrame);
        }
        e.object().SetActive(false);
    }
    EXPECT_GE(earliest, 5.f - kFrame);
    EXPECT_LE(latest, 15.f + kFrame);
    EXPECT_GT(latest - earliest, 2.f);  // really drawn
}

TEST_F(BossAITest, APhaseLockedAboveTheBossLevelNeverSwitches) {
    for (int level : {5, 8}) {
        Enemy& e = SpawnBoss(TwoPhases(8));
        e.Level = level;
        Seconds(1.f);
        Hit(e, 0.3f, 30);
        Seconds(0.5f);
        EXPECT_EQ(Boss(e).currentPhaseIndex, level >= 8 ? 1 : 0) << level;
        e.object().SetActive(false);
    }
}

TEST_F(BossAITest, AKillingHitStartsNoSwitch) {
    Enemy& e = SpawnBoss(TwoPhases());
    Seconds(1.f);
    Hit(e, 0.f, 0);
    Seconds(0.5f);
    EXPECT_EQ(Boss(e).currentPhaseIndex, 0);
    EXPECT_FALSE(In(e, "PhaseSwitch"));
}

// A hit below the threshold waits a frame before the switch; a lethal hit in that frame used
// to leave the death state for the switch, and the dead boss opened its next phase.
TEST_F(BossAITest, ABossKilledWhileItsSwitchWaitsStaysDead) {
    details->enemyDematerializeTime = 2.f;  // the body stays while it dissolves
    Enemy& e = SpawnBoss(TwoPhases());
    Seconds(1.f);
    Hit(e, 0.3f, 30);
    Brain(e).EnterDeathState(false);
    Frames(3);
    EXPECT_EQ(Brain(e).states().NameOf(Current(e)), "Death");
    EXPECT_EQ(Boss(e).currentPhaseIndex, 0);
}

TEST_F(BossAITest, TheLastPhaseSwitchesIntoItselfWithCooldownsCleared) {
    Enemy& e = SpawnBoss(TwoPhases());
    BossAI& boss = Boss(e);
    boss.currentPhaseIndex = 1;
    boss.moveSetCooldowns[boss.currentMoveSet[0]->ability.get()] = 5.f;
    boss.SwitchPhase();
    EXPECT_EQ(boss.currentPhaseIndex, 1);
    EXPECT_TRUE(boss.moveSetCooldowns.empty());
    EXPECT_EQ(boss.currentMoveSetWeights.size(), 2u);
}

TEST_F(BossAITest, TheLastOfThreeTotemsStaggersAndADespawnDoesNotCount) {
    auto phase = MakePhase({MakeMove(MakeAbility())});
    phase->afterBurstCooldownTime = 3.f;
    Enemy& e = SpawnBoss({phase});
    Seconds(1.f);
    BossAI& boss = Boss(e);
    boss.SetTotemCount(3);
    e.combatEvents->InvokeTotemDestroyedEvent(true);
    e.combatEvents->InvokeTotemDestroyedEvent(false);
    e.combatEvents->InvokeTotemDestroyedEvent(true);
    EXPECT_FALSE(In(e, "BossStaggered"));
    e.combatEvents->InvokeTotemDestroyedEvent(true);
    EXPECT_TRUE(In(e, "BossStaggered"));
    Seconds(2.9f);
    EXPECT_TRUE(In(e, "BossStaggered"));
    Seconds(0.2f);
    EXPECT_TRUE(In(e, "BossCombatPrep"));
}

// The room's boss factor and a cooldown reduction used to multiply the live value: a second
// room raise slowed the bosses again and the end of a reduction wiped the room's factor.
TEST_F(BossAITest, TheBossFactorAndACooldownReductionNeitherCompoundNorWipeEachOther) {
    Enemy& e = SpawnBoss(TwoPhases());
    BossAI& boss = Boss(e);
    Foundation::GameStaticEvents::InvokeBossRoomEnter(2);
    EXPECT_FLOAT_EQ(boss.ActionCooldown, 3.f);
    Foundation::GameStaticEvents::InvokeBossRoomEnter(2);
    EXPECT_FLOAT_EQ(boss.ActionCooldown, 3.f);
    e.combatEvents->InvokeEnemyCdReductionEvent(50.f, 1.f);
    EXPECT_FLOAT_EQ(boss.ActionCooldown, 1.5f);
    e.combatEvents->InvokeEnemyCdReductionEvent(50.f, 1.f);  // again: not 0.75
    EXPECT_FLOAT_EQ(boss.ActionCooldown, 1.5f);
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(boss.ActionCooldown, 3.f);
}

}  // namespace
}  // namespace Duskreach::Enemies
