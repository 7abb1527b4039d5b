#include "enemies/states/ordinary_states.h"

#include "foundation/shared/game_static_events.h"
#include "combat/enemy_action.h"
#include "tests/enemies/enemy_fixture.h"

namespace Duskreach::Enemies::States {
namespace {

using Testing::EnemyFixture;

class OrdinaryStatesTest : public EnemyFixture {};

TEST_F(OrdinaryStatesTest, AStationaryEnemyWaitsInCombatIdleAndNeverChases) {
    details->stationaryBehaviour = true;
    details->combatRange = 2.f;
    Enemy& e = Spawn();
    player.object->SetPosition({5.f, 0.f, 0.f});  // within aggro, beyond combat range
    Frames(3);
    EXPECT_TRUE(In(e, "CombatIdle"));
    Seconds(3.f);
    EXPECT_TRUE(In(e, "CombatIdle"));
    EXPECT_FALSE(Brain(e).states().Find("Chase"));
}

TEST_F(OrdinaryStatesTest, ChaseGivesUpAfterMaxChaseTimeWithANewMove) {
    details->maxChaseTime = 4.f;
    details->combatRange = 1.f;
    details->aggroRange = 8.f;
    Enemy& e = Spawn();
    player.object->SetPosition({6.f, 0.f, 0.f});
    Frames(1);
    ASSERT_TRUE(In(e, "Chase"));
    // The body has no room to walk: it stays where it is, chasing, until it gives up and waits
    // in CombatIdle (from where, the player still away, it takes up the chase again).
    int frames = 0;
    while (!In(e, "CombatIdle") && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 4.f, 2.5f * kFrame);
}

TEST_F(OrdinaryStatesTest, WithoutALimitTheChaseGoesOn) {
    details->maxChaseTime = 0.f;
    details->combatRange = 1.f;
    Enemy& e = Spawn();
    player.object->SetPosition({6.f, 0.f, 0.f});
    Seconds(6.f);
    EXPECT_TRUE(In(e, "Chase"));
}

TEST_F(OrdinaryStatesTest, LeavingSpawnMakesTheEnemyReadyToAct) {
    details->actionCooldown = 1.5f;
    details->enemyMaterializeTime = 0.3f;
    details->combatRange = 2.f;
    player.object->SetPosition({1.f, 0.f, 0.f});
    int actions = 0;
    Enemy& e = Spawn();
    Engine::Connection c = e.combatEvents->OnEnemyAction.Subscribe([&](Enemies::EnemyAction, Engine::Vec3, bool) { ++actions; });
    Frames(5);
    EXPECT_TRUE(In(e, "Spawn"));
    EXPECT_FLOAT_EQ(Brain(e).currentCombatIdleTime, 0.f);
    Seconds(0.3f);
    // Out of Spawn with the cooldown passed, it attacks at its first combat check.
    EXPECT_EQ(actions, 1);
}

TEST_F(OrdinaryStatesTest, RecoverHealsPerTickUntilAboveItsThreshold) {
    details->recoverThreshold = 0.5f;
    details->healthRecoverPerTick = 0.1f;
    details->recoverTickInterval = 0.5f;
    Enemy& e = Spawn();
    Frames(2);
    e.health->SetCurrentHp(40);
    std::vector<int> heals;
    Engine::Connection c = e.combatEvents->OnHeal.Subscribe([&](float, int, int amount, Combat::HealType) { heals.push_back(amount); });
    EnemyAI& ai = Brain(e);
    ai.ForceState(ai.states().Recover());
    // The first tick is inside the entry.
    ASSERT_EQ(heals.size(), 1u);
    Seconds(3.f);
    for (int h : heals) {
        EXPECT_GE(h, 9);
        EXPECT_LE(h, 11);
    }
    EXPECT_GT(e.health->GetCurrentHp(), 50);
    EXPECT_LE(heals.size(), 2u);
    EXPECT_TRUE(In(e, "Idle") || In(e, "Roam") || In(e, "Chase"));
}

TEST_F(OrdinaryStatesTest, SelfDestructSkipsTheDeathMove) {
    auto onDeath = MakeMove(MakeAbility());
    onDeath->moveUtilityType = Abilities::MoveUtilityType::OnDeath;
    int actions = 0, selfDestructed = 0;
    Enemy& e = Spawn({MakePhase({MakeMove(MakeAbility()), onDeath})});
    Frames(2);
    Engine::Connection a = e.combatEvents->OnEnemyAction.Subscribe([&](Enemies::EnemyAction, Engine::Vec3, bool) { ++actions; });
    Engine::Connection b = Foundation::GameStaticEvents::OnEnemySelfDestructed.Subscribe([&] { ++selfDestructed; });
    Brain(e).EnterDeathState(true);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(selfDestructed, 1);
    EXPECT_FALSE(e.object().activeSelf());
}

TEST_F(OrdinaryStatesTest, DeathPlaysTheLastPhasesDeathMove) {
    auto first = MakeMove(MakeAbility());
    first->moveUtilityType = Abilities::MoveUtilityType::OnDeath;
    auto last = MakeMove(MakeAbility());
    last->moveUtilityType = Abilities::MoveUtilityType::OnDeath;
    Enemy& e = Spawn({MakePhase({MakeMove(MakeAbility()), first}), MakePhase({}), MakePhase({last})});
    Frames(2);
    Brain(e).EnterDeathState(false);
    ASSERT_TRUE(In(e, "Death"));
    auto* death = dynamic_cast<EnemyDeathState*>(Brain(e).currentState);
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->onDeathAbility, last->ability);
}

// A death move that never reports its action performed used to leave the body on the floor for
// good; the dissolve now starts after 2.5 s anyway.
TEST_F(OrdinaryStatesTest, ADeathMoveThatNeverEndsStillLetsTheBodyGo) {
    auto silent = std::make_shared<Abilities::Ability>(*MakeAbility());
    silent->invokeActionPerformed = false;
    auto onDeath = MakeMove(silent);
    onDeath->moveUtilityType = Abilities::MoveUtilityType::OnDeath;
    Enemy& e = Spawn({MakePhase({MakeMove(MakeAbility()), onDeath})});
    Frames(2);
    Brain(e).EnterDeathState(false);
    Seconds(1.f);
    EXPECT_TRUE(e.object().activeSelf());
    Seconds(2.f);
    EXPECT_FALSE(e.object().activeSelf());
}

// A flee point never reached used to hold the enemy in Flee for ever.
TEST_F(OrdinaryStatesTest, AFleeThatNeverArrivesGivesUp) {
    details->canFlee = true;
    details->combatRange = 1.f;
    Enemy& e = Spawn();
    Frames(2);
    EnemyAI& ai = Brain(e);
    ai.EnterFleeState(16.f);
    ASSERT_TRUE(In(e, "Flee"));
    Seconds(EnemyFleeState::kGiveUpSeconds - 0.5f);
    EXPECT_TRUE(In(e, "Flee"));
    Seconds(1.f);
    EXPECT_FALSE(In(e, "Flee"));
    // Once per life.
    ai.EnterFleeState(16.f);
    EXPECT_FALSE(In(e, "Flee"));
}

}  // namespace
}  // namespace Duskreach::Enemies::States
