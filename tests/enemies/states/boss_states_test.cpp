/*
 * The tests drive a boss through preparation, combat, burst, cooldown and phase switch, mostly
 * with abilities that never report themselves finished. The test decides when a move ends by
 * calling Performed, then lets a few frames pass so the brain can change state. Each ability
 * carries its own action number, and Count tallies these, so the tally tells which move ran and
 * how often. Count has to be called before the frames whose actions are to be seen.
 */
#include "enemies/states/boss_states.h"

#include "../enemy_fixture.h"
#include "combat/enemy_action.h"

namespace Duskreach::Enemies {
namespace {

using Testing::EnemyFixture;

class BossStatesTest : public EnemyFixture {
public:
    // A stationary boss with the player at distance 1 and a range of 3 can fight without moving,
    // so no chase gets in the way of the timings.
    BossStatesTest() {
        details->actionCooldown = 2.f;
        details->combatRange = 3.f;
        details->stationaryBehaviour = true;
        player.object->SetPosition({1.f, 0.f, 0.f});  // within reach
    }
    // Only for enemies made with SpawnBoss, as the result of AsBoss is dereferenced unchecked.
    static BossAI& Boss(Enemy& e) { return *Brain(e).AsBoss(); }
    // An ability that raises the enemy action `action` and waits for the test to report it performed.
    static std::shared_ptr<Abilities::Ability> Manual(int action) {
        auto a = MakeAbility();
        a->invokeActionPerformed = false;
        // The unchecked cast relies on MakeAbility putting an AddCombatEvent first among the
        // effects.
        std::static_pointer_cast<Abilities::AbilityEffects::AddCombatEvent>(a->abilityEffects[0])->enemyAction = action;
        return a;
    }
    static std::shared_ptr<Abilities::Ability> Quick(int action) {
        auto a = MakeAbility();
        std::static_pointer_cast<Abilities::AbilityEffects::AddCombatEvent>(a->abilityEffects[0])->enemyAction = action;
        return a;
    }
    static std::shared_ptr<Abilities::Move> BurstMove(std::shared_ptr<const Abilities::Ability> ability, int times,
                                                      std::shared_ptr<const Abilities::Ability> preparation = nullptr) {
        auto m = MakeMove(std::move(ability));
        m->phaseBurst = true;
        m->burstTimes = times;
        // Read before the next line moves the pointer away; afterwards it would be null and no
        // preparation would be asked for.
        m->needPreparation = preparation != nullptr;
        m->preparationAbility = std::move(preparation);
        return m;
    }
    // Looking up an action never raised gives 0, so tests can compare it directly.
    std::map<int, int> actions;
    Engine::Connection counter;
    void Count(Enemy& e) {
        counter = e.combatEvents->OnEnemyAction.Subscribe(
            [this](EnemyAction a, Engine::Vec3, bool) { ++actions[static_cast<int>(a)]; });
    }
    void Performed(Enemy& e) { e.combatEvents->InvokeEnemyActionPerformedEvent(); }
};

TEST_F(BossStatesTest, ThePreparationWaitsNothingAfterTheSpawnAndTheCooldownAfterEachMove) {
    Enemy& e = SpawnBoss({MakePhase({MakeMove(Manual(1))})});
    Count(e);
    Frames(3);
    EXPECT_TRUE(In(e, "BossCombat"));  // 0 s after the spawn
    Performed(e);
    Frames(2);
    EXPECT_TRUE(In(e, "BossCombatPrep"));
    // The cooldown is 2 s: at 1.9 s the boss still prepares, and at 2.1 s it has attacked a second
    // time.
    Seconds(1.9f);
    EXPECT_TRUE(In(e, "BossCombatPrep"));
    Seconds(0.2f);
    EXPECT_TRUE(In(e, "BossCombat"));
    EXPECT_EQ(actions[1], 2);
}

TEST_F(BossStatesTest, ABurstOfThreeWithPreparationActivatesOnePlusThreeThenCoolsDown) {
    auto phase = MakePhase({MakeMove(Manual(1)), BurstMove(Manual(2), 3, Manual(3))});
    phase->hasPhaseBurst = true;
    // Far longer than the test, so the burst comes from the flag set by hand and no second one
    // follows.
    phase->phaseBurstCooldown = 1000.f;
    phase->afterBurstCooldownTime = 4.f;
    Enemy& e = SpawnBoss({phase});
    Count(e);
    Boss(e).CanEnterBurstCombat = true;
    Frames(3);
    ASSERT_TRUE(In(e, "BossBurstCombat"));
    EXPECT_EQ(actions[3], 1);
    EXPECT_EQ(actions[2], 0);  // the burst waits for the preparation
    EXPECT_TRUE(Brain(e).crowdControlImmunity);
    // The first report ends the preparation and starts burst move 1, the next two start moves 2
    // and 3. A fourth report, after the loop, ends the burst.
    for (int i = 1; i <= 3; ++i) {
        Performed(e);
        Frames(2);
        EXPECT_EQ(actions[2], i);
    }
    EXPECT_TRUE(In(e, "BossBurstCombat"));
    Performed(e);
    Frames(2);
    EXPECT_TRUE(In(e, "Cooldown"));
    EXPECT_EQ(actions[3], 1);
    EXPECT_EQ(actions[2], 3);
    EXPECT_FALSE(Boss(e).CanEnterBurstCombat);
    // The cooldown after the burst is 4 s, looked at from both sides at about 3.9 and 4.1 s.
    // Immunity lasts through it and is gone in the preparation.
    Seconds(3.9f);
    EXPECT_TRUE(In(e, "Cooldown"));
    Seconds(0.2f);
    EXPECT_TRUE(In(e, "BossCombatPrep"));
    EXPECT_FALSE(Brain(e).crowdControlImmunity);
}

TEST_F(BossStatesTest, AnEmptyBurstGoesStraightToTheCooldown) {
    auto phase = MakePhase({MakeMove(Manual(1)), BurstMove(Manual(2), 0)});
    phase->hasPhaseBurst = true;
    phase->phaseBurstCooldown = 1000.f;
    phase->afterBurstCooldownTime = 1.f;
    Enemy& e = SpawnBoss({phase});
    Boss(e).CanEnterBurstCombat = true;
    // No move is reported performed here, so a burst that waited for even one would still be in
    // BossBurstCombat.
    Frames(4);
    EXPECT_TRUE(In(e, "Cooldown"));
}

TEST_F(BossStatesTest, AThresholdCrossedInABurstSwitchesAfterItUndamageableUntilTheMoveEndsOrTwoAndAHalfSeconds) {
    auto first = MakePhase({MakeMove(Manual(1)), BurstMove(Manual(2), 1)});
    first->hasPhaseBurst = true;
    first->phaseBurstCooldown = 1000.f;
    first->afterBurstCooldownTime = 5.f;
    first->hasSwitchPhase = true;
    first->phaseSwitchAction = Manual(4);  // never reports: the safety ends it
    first->hpToTransitionToNextPhase = 50.f;
    auto second = MakePhase({MakeMove(Manual(1)), BurstMove(Manual(5), 1)});
    second->hasPhaseBurst = true;
    second->phaseBurstCooldown = 1000.f;
    Enemy& e = SpawnBoss({first, second});
    Count(e);
    BossAI& boss = Boss(e);
    boss.CanEnterBurstCombat = true;
    Frames(3);
    ASSERT_TRUE(In(e, "BossBurstCombat"));
    // Calls the handler directly with 0.4, below the threshold of 50 percent, so the brain learns
    // of the crossing without a real hit.
    boss.CombatEvents_OnTakeDamage(0.4f, 40, {});
    Frames(10);
    EXPECT_TRUE(In(e, "BossBurstCombat"));  // waits for the burst to end
    Performed(e);
    Frames(3);
    ASSERT_TRUE(In(e, "PhaseSwitch"));
    EXPECT_EQ(actions[4], 1);
    EXPECT_FALSE(e.health->IsDamageable());
    EXPECT_TRUE(boss.crowdControlImmunity);
    // Nothing reports the switch move, so only the limit of 2.5 s can end it: still switching at
    // 2.4 s, done at 2.6 s.
    Seconds(2.4f);
    EXPECT_TRUE(In(e, "PhaseSwitch"));
    Seconds(0.2f);
    EXPECT_TRUE(In(e, "BossBurstCombat"));  // the new phase opens with a burst
    EXPECT_EQ(boss.currentPhaseIndex, 1);
    // The test sets CanEnterBurstCombat only before the first burst; this one comes from the phase
    // change.
    EXPECT_EQ(actions[5], 1);
    EXPECT_TRUE(e.health->IsDamageable());
    EXPECT_FALSE(boss.hasEnteredPhaseSwitchState);
}

TEST_F(BossStatesTest, ASwitchMoveThatReportsEndsTheSwitchAtOnce) {
    auto first = MakePhase({MakeMove(Manual(1))});
    first->hasSwitchPhase = true;
    first->phaseSwitchAction = Manual(4);
    first->hpToTransitionToNextPhase = 50.f;
    auto second = MakePhase({MakeMove(Manual(1))});
    details->stationaryBehaviour = true;
    player.object->SetPosition({30.f, 0.f, 0.f});  // out of reach: no combat
    Enemy& e = SpawnBoss({first, second});
    Frames(3);
    Boss(e).CombatEvents_OnTakeDamage(0.4f, 40, {});
    Frames(2);
    ASSERT_TRUE(In(e, "PhaseSwitch"));
    Performed(e);
    // Two frames are far less than the 2.5 s limit, so it is the report that ended the switch.
    Frames(2);
    EXPECT_EQ(Boss(e).currentPhaseIndex, 1);
    EXPECT_FALSE(In(e, "PhaseSwitch"));
}

// A boss forced out of its cooldown (a freeze gets through immunity) used to stay immune to
// crowd control through its later preparation and combat.
TEST_F(BossStatesTest, ABossForcedOutOfItsCooldownIsNoLongerImmune) {
    // A burst of no moves is the short way into the cooldown, and its 10 s cannot run out during
    // the freeze of 1 s.
    auto phase = MakePhase({MakeMove(Manual(1)), BurstMove(Manual(2), 0)});
    phase->hasPhaseBurst = true;
    phase->phaseBurstCooldown = 1000.f;
    phase->afterBurstCooldownTime = 10.f;
    Enemy& e = SpawnBoss({phase});
    Boss(e).CanEnterBurstCombat = true;
    Frames(4);
    ASSERT_TRUE(In(e, "Cooldown"));
    EXPECT_TRUE(Brain(e).crowdControlImmunity);
    Brain(e).FreezeUnit(1.f);
    EXPECT_TRUE(In(e, "Freeze"));
    // Checked with no frame in between: immunity must go in the same call that forces the boss out
    // of the cooldown.
    EXPECT_FALSE(Brain(e).crowdControlImmunity);
    Seconds(1.1f);
    EXPECT_TRUE(In(e, "BossCombatPrep"));  // a frozen boss goes back to its preparation
    EXPECT_FALSE(Brain(e).crowdControlImmunity);
}

TEST_F(BossStatesTest, AStationaryBossOutOfReachStaysPreparingAndAMobileOneChases) {
    player.object->SetPosition({30.f, 0.f, 0.f});
    Enemy& still = SpawnBoss({MakePhase({MakeMove(Manual(1))})});
    Seconds(1.f);
    EXPECT_TRUE(In(still, "BossCombatPrep"));
    // Changed only after the first boss has been checked, as both are spawned from the same
    // details.
    details->stationaryBehaviour = false;
    details->maxChaseTime = 5.f;
    Enemy& mobile = SpawnBoss({MakePhase({MakeMove(Manual(1))})}, {0.f, 3.f, 0.f});
    Seconds(1.f);
    EXPECT_TRUE(In(mobile, "BossChase"));
}

}  // namespace
}  // namespace Duskreach::Enemies
