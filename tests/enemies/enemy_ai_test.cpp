/*
 * Exercises the decisions of the enemy brain: how far it notices and chases the player, which move
 * it draws, and how staggers, crowd control and cleanses change its state. The tests spawn an
 * enemy through the fixture, then call the brain directly or raise the events it listens to, and
 * read back its state and condition. Conditions last from one call to the next, so a test that
 * tries several in a row has to clear them or rely on the order.
 */
#include "enemies/enemy_ai.h"

#include "enemies/states/crowd_control_states.h"
#include "enemy_fixture.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/skill_action.h"

#include <map>

namespace Duskreach::Enemies {
namespace {

using Abilities::Move;
using Abilities::MoveUtilityType;
using Combat::ConditionType;
using Testing::EnemyFixture;

class EnemyAITest : public EnemyFixture {};

TEST_F(EnemyAITest, AggroGrowsPerLevelFromItsStartAndTheChaseRangeFollows) {
    details->aggroRange = 8.f;
    details->aggroRangeScaler = 0.5f;
    details->aggroStartScalingLevel = 10;
    details->chaseRange = 12.f;
    // Levels above 10 add 0.5 each: level 14 gives 8 + 4 * 0.5 = 10 and level 30 gives 8 + 20 *
    // 0.5 = 18. Level 5 stays at the base of 8. The chase range is 12 unless the aggro range is
    // larger, as at level 30.
    for (auto [level, aggro, chase] : {std::tuple{14, 10.f, 12.f}, std::tuple{30, 18.f, 18.f}, std::tuple{5, 8.f, 12.f}}) {
        Enemy& e = Spawn();
        e.Level = level;
        // The level is set after the spawn, so the spawn handler is run again to work out the
        // ranges from it.
        Brain(e).CombatEvents_OnEnemySpawned(details.get());
        EXPECT_FLOAT_EQ(Brain(e).AggroRange, aggro) << level;
        EXPECT_FLOAT_EQ(Brain(e).ChaseRange, chase) << level;
    }
}

TEST_F(EnemyAITest, MoveWeightAndThePlayerDistanceBonus) {
    Move move;
    move.levelScaler = 0.1f;
    move.utilityValue = 5.f;
    // The default base weight of 1 plus 10 levels at 0.1 makes 2. The utility value of 5 is added
    // only when the move's condition holds, which gives 7.
    EXPECT_FLOAT_EQ(move.Weight(10, false), 2.f);
    EXPECT_FLOAT_EQ(move.Weight(10, true), 7.f);

    // Above 0: while the player is farther; 0 or below: while within its absolute value.
    auto far = MakeMove(MakeAbility());
    auto near = MakeMove(MakeAbility());
    far->moveUtilityType = MoveUtilityType::PlayerDistance;
    far->distanceToTarget = 5.f;
    far->utilityValue = 10.f;
    near->moveUtilityType = MoveUtilityType::PlayerDistance;
    near->distanceToTarget = -5.f;
    near->utilityValue = 10.f;
    Enemy& e = Spawn({MakePhase({far, near})});
    EnemyAI& ai = Brain(e);
    // Builds a new map at each call, so a check sees the weights as they are after the latest
    // update.
    auto weights = [&] {
        std::map<const Move*, float> w;
        for (auto [m, weight] : ai.currentMoveSetWeights) w[m] = weight;
        return w;
    };
    struct Case {
        float distance;
        float farWeight, nearWeight;
    } cases[] = {{8.f, 11.f, 1.f}, {5.f, 1.f, 11.f}, {3.f, 1.f, 11.f}, {5.01f, 11.f, 1.f}};
    // A distance of exactly 5 belongs to the near move, and 5.01 already to the far one, so one of
    // the two has its bonus at each distance. The favoured move weighs 1 + 10 = 11 and the other
    // 1.
    for (const Case& c : cases) {
        player.object->SetPosition({c.distance, 0.f, 0.f});
        ai.UpdatePhaseMoveSetWeights(MoveUtilityType::PlayerDistance, nullptr, nullptr, 0.f);
        EXPECT_FLOAT_EQ(weights()[far.get()], c.farWeight) << c.distance;
        EXPECT_FLOAT_EQ(weights()[near.get()], c.nearWeight) << c.distance;
    }
    // The brain re-evaluates it by itself every 0.25 s.
    player.object->SetPosition({2.f, 0.f, 0.f});
    // The last case left the near move at 1. Its rise to 11 without a direct call must come from
    // the brain's own update.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(weights()[near.get()], 11.f);
}

TEST_F(EnemyAITest, DeathSpawnAndBurstMovesAreNeverDrawnAmongSeveral) {
    auto plain = MakeMove(MakeAbility());
    std::vector<std::shared_ptr<const Move>> moves{plain};
    for (int kind = 0; kind < 3; ++kind) {
        auto m = std::make_shared<Move>();
        m->ability = MakeAbility();
        // The excluded moves weigh 1000 each against 1 for the plain move. If even one of them
        // took part in the draw, it would win almost at once.
        m->baseWeight = 1000.f;
        if (kind == 0) m->moveUtilityType = MoveUtilityType::OnDeath;
        if (kind == 1) m->moveUtilityType = MoveUtilityType::OnSpawn;
        if (kind == 2) m->phaseBurst = true;
        moves.push_back(m);
    }
    auto capped = std::make_shared<Move>();
    capped->ability = MakeAbility();
    capped->baseWeight = 1000.f;
    capped->capMoveLevel = 0;  // below every level
    moves.push_back(capped);
    Enemy& e = Spawn({MakePhase(moves)});
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        // A new seed for each draw makes the run repeatable, and a failure names the seed that
        // shows it.
        Engine::Random::InitState(seed);
        Brain(e).SelectAbility();
        ASSERT_EQ(Brain(e).SelectedAbility, plain->ability) << "seed " << seed;
    }
}

TEST_F(EnemyAITest, ASingleMoveIsUsedWhateverItsKindOrWindow) {
    auto only = std::make_shared<Move>();
    only->ability = MakeAbility();
    only->moveUtilityType = MoveUtilityType::OnDeath;
    // Either the kind or the level cap would keep this move out of a draw among several, so the
    // test covers both at once.
    only->capMoveLevel = 0;
    Enemy& e = Spawn({MakePhase({only})});
    EXPECT_EQ(Brain(e).SelectedAbility, only->ability);
}

// With every move cooling down there is nothing to draw: the weighted pick used to take "the
// last item" of an empty list. The previous choice stands instead.
TEST_F(EnemyAITest, AnEmptyDrawKeepsThePreviousMove) {
    auto a = MakeMove(MakeAbility(5.f));
    auto b = MakeMove(MakeAbility(5.f));
    Enemy& e = Spawn({MakePhase({a, b})});
    EnemyAI& ai = Brain(e);
    const auto before = ai.SelectedAbility;
    ASSERT_TRUE(before);
    // Both cooldowns last 5 s and no frame runs before the draw, so neither move can become free
    // again in between.
    ai.StartMoveCooldown(a->ability.get());
    ai.StartMoveCooldown(b->ability.get());
    ai.SelectAbility();
    EXPECT_EQ(ai.SelectedAbility, before);
}

TEST_F(EnemyAITest, PlayerSkillHitsOutsideCombatStaggerByTheirShareOfMaximumHp) {
    details->canStagger = true;
    Enemy& e = Spawn();  // 100 hit points
    Frames(2);
    EnemyAI& ai = Brain(e);
    struct Case {
        int damage;
        bool critical, ranged;
        // With 100 hit points the damage is also the percentage. The critical hits push by 1.5
        // times their share, 0.2 to 0.3 and 0.9 to 1.35, and the ranged one by a third of it, 0.2
        // to 0.0666. The duration equals the push but stops at 0.333.
        float duration, force;
    } cases[] = {{20, true, false, 0.3f, 0.3f}, {20, false, true, 0.0666f, 0.0666f}, {90, true, false, 0.333f, 1.35f}};
    for (const Case& c : cases) {
        // Clears the stagger left by the case before, so that each hit meets an enemy without a
        // condition.
        ai.currentCondition = ConditionType::None;
        Combat::DamageResult hit(player.stats, e.entityStats, c.damage, Combat::DamageType::Physical, c.ranged, c.critical, false);
        Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(&e, hit, Combat::ReactionType::None, Player::PassiveCategory::None,
                                                             Player::SkillAction::A);
        ASSERT_TRUE(In(e, "Stagger")) << c.damage;
        // The cast to a reference throws if the brain is in a state of another type, so the values
        // below are read from a real stagger.
        auto& stagger = dynamic_cast<States::EnemyStaggerState&>(*ai.currentState);
        EXPECT_NEAR(stagger.staggerDuration, c.duration, 0.001f) << c.damage;
        EXPECT_NEAR(stagger.distance, c.force, 0.001f) << c.damage;
        EXPECT_EQ(ai.currentCondition, ConditionType::Stagger);
    }
    // Not from a skill, or in combat: no stagger.
    ai.ForceState(ai.states().Idle());
    ai.currentCondition = ConditionType::None;
    // The same damage and critical flag as the first case, which did stagger. What keeps the enemy
    // idle is therefore the missing skill, and after that the combat flag.
    Combat::DamageResult hit(player.stats, e.entityStats, 20, Combat::DamageType::Physical, false, true, false);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(&e, hit, Combat::ReactionType::None, Player::PassiveCategory::None,
                                                         Player::SkillAction::None);
    ai.inCombat = true;
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(&e, hit, Combat::ReactionType::None, Player::PassiveCategory::None,
                                                         Player::SkillAction::A);
    EXPECT_TRUE(In(e, "Idle"));
}

TEST_F(EnemyAITest, CrowdControlGuardsGiveThePriorities) {
    details->conditionImmunities = {ConditionType::Freeze};
    Enemy& e = Spawn();
    Frames(2);
    EnemyAI& ai = Brain(e);
    // Freeze lands through both the kind's immunity and crowd-control immunity.
    ai.SetCrowdControlImmunity(true);
    ai.FreezeUnit(2.f);
    EXPECT_TRUE(In(e, "Freeze"));
    EXPECT_EQ(ai.currentCondition, ConditionType::Freeze);
    // The immunity is lifted first. Otherwise the calls below could be refused because of it, and
    // the test would say nothing about the freeze.
    ai.SetCrowdControlImmunity(false);
    // A stun on a frozen enemy does nothing; nor do a push, a root or a fear.
    ai.StunUnit(1.f);
    ai.GetKnockedBack(1.f, 1.f, {}, false);
    ai.ImmobilizeUnit(1.f);
    ai.EnterFearState(1.f);
    EXPECT_TRUE(In(e, "Freeze"));
    // The freeze ends into the chase, its condition cleared.
    Seconds(2.1f);
    EXPECT_EQ(ai.currentCondition, ConditionType::None);
    EXPECT_FALSE(In(e, "Freeze"));
    // A fear replaces a stun; a root does not replace a stun.
    ai.StunUnit(3.f);
    // The root is tried while the stun still has its full 3 s to run, and the state must not
    // change.
    ai.ImmobilizeUnit(3.f);
    EXPECT_TRUE(In(e, "Stun"));
    ai.EnterFearState(3.f);
    EXPECT_TRUE(In(e, "Fear"));
    EXPECT_EQ(ai.currentCondition, ConditionType::Fear);
    // Under crowd-control immunity only freezes land.
    ai.SetCrowdControlImmunity(true);
    ai.StunUnit(1.f);
    EXPECT_TRUE(In(e, "Fear"));
}

TEST_F(EnemyAITest, ARootCleanseEndsTheRootAtOnceAndAnotherCleanseDoesNot) {
    Enemy& e = Spawn();
    Frames(2);
    EnemyAI& ai = Brain(e);
    // No frame runs after this, so the 5 s root can end only through a cleanse.
    ai.ImmobilizeUnit(5.f);
    ASSERT_TRUE(In(e, "Immobilize"));
    e.combatEvents->InvokeConditionsCleansedEvent(false, ConditionType::Slow);
    EXPECT_TRUE(In(e, "Immobilize"));
    e.combatEvents->InvokeConditionsCleansedEvent(false, ConditionType::Root);
    // The cleanse of the root leaves the enemy in its combat idle, with the condition cleared as
    // well.
    EXPECT_TRUE(In(e, "CombatIdle"));
    EXPECT_EQ(ai.currentCondition, ConditionType::None);
}

TEST_F(EnemyAITest, ASecondPushWhilePushedRestartsWithTheNewValues) {
    Enemy& e = Spawn();
    Frames(2);
    EnemyAI& ai = Brain(e);
    int entries = 0;
    // Each entry stops the path follower, which reports the position reached.
    Engine::Connection c = e.motionEvents->OnPositionReached.Subscribe([&] { ++entries; });
    ai.GetKnockedBack(1.f, 2.f, {5.f, 0.f, 0.f}, false);
    ai.currentCondition = ConditionType::None;  // the push guards only against freezes
    // Each value differs from the first push, the side of the source included, so a value kept
    // from the first would show.
    ai.GetKnockedBack(3.f, 4.f, {-5.f, 0.f, 0.f}, false);
    auto& push = dynamic_cast<States::EnemyKnockBackState&>(*ai.currentState);
    EXPECT_FLOAT_EQ(push.duration, 3.f);
    EXPECT_FLOAT_EQ(push.knockbackForce, 4.f);
    EXPECT_FLOAT_EQ(push.forceSource.x, -5.f);
    // Both pushes must enter the state. More reports are allowed, since other stops of the
    // follower raise the same event.
    EXPECT_GE(entries, 2);
}

}  // namespace
}  // namespace Duskreach::Enemies
