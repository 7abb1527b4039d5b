/*
 * Checks what the enemy brain fires when it is told to attack at range. The projectile and the aim
 * both reach it beforehand through combat events, and the attack then combines the two. Without a
 * projectile it fires nothing, and an aim serves for one attack only.
 */
#include "enemies/enemy_ai.h"

#include "abilities/projectiles/base_projectile.h"
#include "combat/combat_events.h"
#include "enemies/effects/add_targeting_effect.h"
#include "tests/enemies/effects/enemy_attack_fixture.h"

namespace Duskreach::Testing {
namespace {

class EnemyAIRangedTest : public EnemyAttackFixture {};

// The brain's own ranged attack used to fire nothing: rapid fire and the ranged-attack effect
// went through it without a shot.
TEST_F(EnemyAIRangedTest, ARangedAttackFiresTheProjectileSetLastTowardTheAimedPoint) {
    Enemies::Enemy& e = Spawn();
    Frames(2);
    Enemies::EnemyAI& brain = Brain(e);
    brain.PerformRangedAttack();
    EXPECT_TRUE(kit.ActiveShots().empty()) << "no projectile set";

    e.combatEvents->InvokeAddProjectileDataEvent(kit.kind.get(), false);
    Enemies::AddTargetingEffect aim;
    // The point lies straight above the enemy, so the shot must leave along (0, 1).
    aim.targetPosition = e.object().position() + Engine::Vec3{0.f, 3.f, 0.f};
    e.combatEvents->InvokeEnemyTargetingEvent(&aim);
    brain.PerformRangedAttack();
    const auto shots = kit.ActiveShots();
    ASSERT_EQ(shots.size(), 1u);
    const Engine::Vec3 direction = shots.front()->movingDirection();
    EXPECT_NEAR(direction.x, 0.f, 1e-4f);
    EXPECT_NEAR(direction.y, 1.f, 1e-4f);
    // No frame has run since the attack, so the shot still stands exactly where it was launched.
    EXPECT_EQ(shots.front()->object().position(), brain.GetFirePoint());
    EXPECT_FALSE(brain.fireDirectionSet) << "the aim is used once";
}

}  // namespace
}  // namespace Duskreach::Testing
