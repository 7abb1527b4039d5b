/*
 * The tests hold on to the addresses of states and compare them, since the factory is expected to
 * keep one object per state for the whole life of a brain and across respawns. Probe states
 * registered under their own names count entries and exits, which shows how an ordinary switch
 * differs from a forced one. The rest runs real states from combat and spawning.
 */
#include "enemies/states/ai_state_factory.h"

#include "enemies/states/crowd_control_states.h"
#include "enemies/states/ordinary_states.h"
#include "combat/enemy_action.h"
#include "tests/enemies/enemy_fixture.h"

namespace Duskreach::Enemies::States {
namespace {

using Testing::EnemyFixture;

class AIStateFactoryTest : public EnemyFixture {};

// Counts entries and exits, and switches to a target when asked.
class ProbeState : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    int entered = 0, exited = 0;
    // Null means stay; a switch happens only when a test sets this and calls SwitchStateCondition.
    EnemyBaseState* target = nullptr;
    void EnterState() override { ++entered; }
    void UpdateState() override {}
    void ExitState() override { ++exited; }
    void SwitchStateCondition() override {
        if (target) SwitchState(*target);
    }
};

TEST_F(AIStateFactoryTest, OneObjectPerStateHoldingTheLatestValues) {
    Enemy& e = Spawn();
    AIStateFactory& f = Brain(e).states();
    EXPECT_EQ(&f.Chase(), &f.Chase());
    auto& freeze = dynamic_cast<EnemyFreezeState&>(f.Freeze(2.f));
    EXPECT_FLOAT_EQ(freeze.duration, 2.f);
    // The second fetch writes its duration into the object already handed out, so a reference kept
    // from before sees 3 as well.
    EXPECT_EQ(&f.Freeze(3.f), &freeze);
    EXPECT_FLOAT_EQ(freeze.duration, 3.f);
    // Fetching enters nothing.
    EXPECT_NE(Current(e), &freeze);
}

TEST_F(AIStateFactoryTest, SwitchingToTheCurrentStateDoesNothingAndForcedEntriesReEnter) {
    Enemy& e = Spawn();
    EnemyAI& ai = Brain(e);
    auto maker = [&ai, &f = ai.states()] { return std::make_unique<ProbeState>(ai, f); };
    // The cast is unchecked and holds because this name is only ever asked for with a maker of
    // ProbeState.
    auto& a = static_cast<ProbeState&>(ai.states().GetState("ProbeA", maker));
    auto& b = static_cast<ProbeState&>(ai.states().GetState("ProbeB", maker));

    ai.ForceState(a);
    ASSERT_EQ(a.entered, 1);
    // The state is its own target while current, so an ordinary switch must neither exit nor enter
    // it.
    a.target = &a;
    a.SwitchStateCondition();
    EXPECT_EQ(a.entered, 1);
    EXPECT_EQ(a.exited, 0);

    // Exit, entry, and only then current.
    EnemyBaseState* currentDuringEntry = nullptr;
    struct Watch : ProbeState {
        using ProbeState::ProbeState;
        // Must point somewhere before the state is entered, as EnterState writes through it
        // unchecked.
        EnemyBaseState** seen = nullptr;
        void EnterState() override {
            ++entered;
            *seen = EnemyUnit().currentState;
        }
    };
    auto& watch = static_cast<Watch&>(ai.states().GetState("Watch", [&ai, &f = ai.states()] { return std::make_unique<Watch>(ai, f); }));
    watch.seen = &currentDuringEntry;
    a.target = &watch;
    a.SwitchStateCondition();
    EXPECT_EQ(a.exited, 1);
    // While the new state's entry runs, currentState still names the old one.
    EXPECT_EQ(currentDuringEntry, &a);
    EXPECT_EQ(ai.currentState, &watch);

    // A forced entry leaves and re-enters a state that is already current.
    ai.ForceState(b);
    // The first call enters b, the second exits and enters it again: two entries, one exit.
    ai.ForceState(b);
    EXPECT_EQ(b.entered, 2);
    EXPECT_EQ(b.exited, 1);
}

TEST_F(AIStateFactoryTest, CombatActsInsideItsEntry) {
    // The action routine's first step runs inside the call that starts it: the move is
    // activated and its cooldown started before the entry returns.
    Enemy& e = Spawn({MakePhase({MakeMove(MakeAbility(3.f))})});
    Frames(2);
    EnemyAI& ai = Brain(e);
    int actions = 0;
    Engine::Connection c = e.combatEvents->OnEnemyAction.Subscribe([&](Enemies::EnemyAction, Engine::Vec3, bool) { ++actions; });
    ai.ForceState(ai.states().Combat());
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(ai.moveSetCooldowns.contains(ai.SelectedAbility.get()));
    EXPECT_TRUE(ai.actionPerformed);
    // Its second step comes a frame later and leaves for CombatIdle.
    Frames(1);
    EXPECT_TRUE(In(e, "CombatIdle"));
    // At most one frame of idle time may have been counted since the action.
    EXPECT_LE(ai.currentCombatIdleTime, kFrame);
}

TEST_F(AIStateFactoryTest, ARespawnedBodyStartsAgainInSpawnWithTheSameStates) {
    details->enemyMaterializeTime = 0.5f;
    Enemy& e = Spawn();
    // The address is kept to compare after the respawn; a name check alone would also pass for a
    // new object.
    EnemyBaseState* spawn = Current(e);
    ASSERT_TRUE(In(e, "Spawn"));
    Seconds(0.6f);
    EXPECT_TRUE(In(e, "Idle"));
    EnemyBaseState* idle = Current(e);
    // The same Enemy is switched off and dressed again, which is how a body begins another life
    // here.
    e.DisableEnemyUnit();
    Dress(e, {MakePhase({MakeMove(MakeAbility())})});
    EXPECT_EQ(Current(e), spawn);
    Seconds(0.6f);
    EXPECT_EQ(Current(e), idle);
}

}  // namespace
}  // namespace Duskreach::Enemies::States
