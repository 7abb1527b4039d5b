/*
 * Checks how an enemy's look answers the events raised on it: its facing, the animator parameters,
 * the action glow and the playback speed. One test calls the static direction functions directly.
 * The others spawn an enemy, raise its motion or combat events and read the result from its
 * AnimateEnemy, its child objects or its animator. No frame is run between an event and its check,
 * so the answer has to come within the raise itself. Events in one test build on each other, which
 * makes their order part of what is tested.
 */
#include "enemies/animate_enemy.h"

#include "combat/motion_events.h"
#include "enemies/effects/add_targeting_effect.h"
#include "enemies/enemy_path_finding.h"
#include "engine/animation/animator.h"
#include "effects/effect_fixture.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Testing {
namespace {

using Enemies::AnimateEnemy;
using Foundation::FaceDirection;
using Foundation::Settings;

// The vector (1, 1) points at 45 degrees. With six directions NE lies at 30 degrees, so the facing
// vector is (cos 30, sin 30), about (0.866, 0.5). With eight directions NE is the true diagonal,
// given as (1, 1) and not scaled to length one.
TEST(AnimateEnemyFacingTest, DiagonalsOfSixAndEightDirectionKinds) {
    const auto six = AnimateEnemy::DetermineFaceDirection({1.f, 1.f, 0.f}, {}, false);
    EXPECT_EQ(six, FaceDirection::NE);
    EXPECT_EQ(AnimateEnemy::FacingVector(six, false), (Engine::Vec3{0.866f, 0.5f, 0.f}));
    const auto eight = AnimateEnemy::DetermineFaceDirection({1.f, 1.f, 0.f}, {}, true);
    EXPECT_EQ(eight, FaceDirection::NE);
    EXPECT_EQ(AnimateEnemy::FacingVector(eight, true), (Engine::Vec3{1.f, 1.f, 0.f}));
}

class AnimateEnemyTest : public EffectFixture {};

TEST_F(AnimateEnemyTest, AnAlignTurnsTheFacingAndItsMark) {
    Enemies::Enemy& enemy = Spawn();
    auto& look = *enemy.object().GetComponent<AnimateEnemy>();
    enemy.motionEvents->OnAlignToTarget.Invoke({3.f, 3.f, 0.f});
    EXPECT_EQ(look.currentFaceDirection, FaceDirection::NE);
    // The spawned enemy is a six-direction kind, since its NE is the 30 degree vector and not (1,
    // 1).
    EXPECT_EQ(look.CurrentFacingDirection(), (Engine::Vec3{0.866f, 0.5f, 0.f}));
    EXPECT_TRUE(look.GetBool(Settings::faceNE));
    EXPECT_FALSE(look.GetBool(Settings::faceS));
    Engine::Object* mark = enemy.object().FindChild("FacingMark");
    // The test stops here if the mark is missing, because the next line dereferences it.
    ASSERT_NE(mark, nullptr);
    // NE has a positive x, so the mark has to sit on the right-hand side of the body.
    EXPECT_GT(mark->localPosition().x, 0.f);
}

TEST_F(AnimateEnemyTest, ActionsSetTheirParameterAndGlowInTheirColour) {
    Enemies::Enemy& enemy = Spawn();
    auto& look = *enemy.object().GetComponent<AnimateEnemy>();
    auto* glow = enemy.object().FindChild("ActionGlow")->GetComponent<Engine::SpriteRenderer>();
    enemy.combatEvents->InvokeEnemyActionEvent(Enemies::EnemyAction::SpellA, {0.f, -3.f, 0.f}, false);
    EXPECT_TRUE(look.GetBool(Settings::spellA));
    EXPECT_GT(glow->color().a, 0.f);
    // The colour is copied before the next action, because the same renderer is recoloured and its
    // old value would be lost.
    const Engine::Color cast = glow->color();
    enemy.combatEvents->InvokeEnemyActionEvent(Enemies::EnemyAction::Charge, {0.f, -3.f, 0.f}, false);
    // A new action clears the parameter of the one before it, even though no end event was raised
    // for the spell.
    EXPECT_FALSE(look.GetBool(Settings::spellA));
    EXPECT_TRUE(look.GetBool(Settings::charge));
    EXPECT_NE(glow->color(), cast);
    // An Attack03 clears the states and sets no parameter of its own.
    enemy.combatEvents->InvokeEnemyActionEvent(Enemies::EnemyAction::Attack03, {0.f, -3.f, 0.f}, false);
    EXPECT_FALSE(look.GetBool(Settings::charge));
    // The glow is put out by the end of the action, here by taking its alpha to 0. Attack03 has no
    // parameter to clear, so the glow is what shows that the end was handled.
    enemy.combatEvents->InvokeEnemyActionDurationEndedEvent(Enemies::EnemyAction::Attack03);
    EXPECT_FLOAT_EQ(glow->color().a, 0.f);
}

TEST_F(AnimateEnemyTest, AfterTheDeathAnimationNothingChangesUntilTheNextSpawn) {
    Enemies::Enemy& enemy = Spawn();
    auto& look = *enemy.object().GetComponent<AnimateEnemy>();
    enemy.combatEvents->InvokeDeathAnimationEvent();
    EXPECT_TRUE(look.GetBool(Settings::isDead));
    // Idle and an attack are both raised on the dead enemy, and either would normally set a
    // parameter. Both must stay false, or the body would leave its death animation.
    enemy.motionEvents->OnIdle.Invoke();
    enemy.combatEvents->InvokeEnemyActionEvent(Enemies::EnemyAction::Attack01, {}, false);
    EXPECT_FALSE(look.GetBool(Settings::isIdle));
    EXPECT_FALSE(look.GetBool(Settings::attack01));
}

// A targeting step turns the enemy as an align does; a step toward the sector it already faces
// leaves the parameters as they are.
TEST_F(AnimateEnemyTest, ATargetingStepTurnsTheEnemyTowardItsPoint) {
    Enemies::Enemy& enemy = Spawn();
    auto& look = *enemy.object().GetComponent<AnimateEnemy>();
    Enemies::AddTargetingEffect effect;
    // The point is taken relative to the enemy, four units straight up, so the expected facing is
    // N wherever the enemy was spawned.
    effect.targetPosition = enemy.object().position() + Engine::Vec3{0.f, 4.f, 0.f};
    enemy.combatEvents->InvokeEnemyTargetingEvent(&effect);
    EXPECT_EQ(look.currentFaceDirection, FaceDirection::N);
    EXPECT_TRUE(look.GetBool(Settings::faceN));
    EXPECT_FALSE(look.GetBool(Settings::faceS));
    enemy.motionEvents->OnIdle.Invoke();
    // The same target a second time asks for the facing the enemy already has. The idle parameter
    // set in between shows whether the parameters were cleared again.
    enemy.combatEvents->InvokeEnemyTargetingEvent(&effect);
    EXPECT_TRUE(look.GetBool(Settings::isIdle)) << "nothing cleared";
}

// The body's animator plays at the path follower's speed over its base one while it moves or
// idles, and at 1 for actions and death.
TEST_F(AnimateEnemyTest, TheAnimatorPlaysAtTheMoveSpeedShareAndAtOneForActions) {
    Enemies::Enemy& enemy = Spawn();
    auto* animator = enemy.object().GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    auto& mover = *enemy.Pathfinder;
    mover.originalSpeed = 2.f;
    // The argument is a share added to the base speed: 2 * (1 + 0.5) = 3, and 3 over the base 2
    // gives the animator 1.5.
    mover.ModifyMoveSpeed(0.5f);
    enemy.motionEvents->InvokePositionMotionEvent({1.f, 0.f, 0.f}, {}, mover.GetMovementSpeed());
    EXPECT_FLOAT_EQ(animator->speed(), 1.5f);
    enemy.combatEvents->InvokeEnemyActionEvent(Enemies::EnemyAction::Attack01, {}, false);
    EXPECT_FLOAT_EQ(animator->speed(), 1.f);
    mover.ModifyMoveSpeed(-0.5f);
    // The new share replaces the earlier one: 2 * (1 - 0.5) = 1, and 1 / 2 = 0.5, where adding
    // both shares up would give 1. OnIdle carries no speed, so the value has to come from the path
    // follower.
    enemy.motionEvents->OnIdle.Invoke();
    EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
    enemy.combatEvents->InvokeDeathAnimationEvent();
    EXPECT_FLOAT_EQ(animator->speed(), 1.f);
}

}  // namespace
}  // namespace Duskreach::Testing
