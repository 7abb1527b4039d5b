/*
 * Checks an area effect that waits for a delay, then damages and pushes the enemies around a
 * target. The fixture fixes the effect's numbers; the tests place bodies, activate the effect and
 * step the world past the delay. Results are read in three places: pushes from the AI double on
 * each body, damage from its health, and the reaction type from the static enemy-damaged event.
 */
#include "combat/eruption_effect.h"

#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "support/enemy_body.h"

#include <gtest/gtest.h>

#include <list>

namespace Duskreach::Combat {
namespace {

using Testing::FightingEntity;
using Testing::MakeFightingEntity;

class EruptionEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        eruption.radius = 2.f;
        eruption.repelForce = 10.f;
        eruption.forceDamp = 0.4f;
        eruption.delay = 0.2f;
        eruption.repelDuration = 0.3f;
        eruption.reactionEffectDamage.baseDamage = 10.f;
        eruption.reactionEffectDamage.multiplier = 1.f;
        // Only bodies on the Enemy layer can be found by the effect, so a test that wants a body
        // considered must put it there.
        eruption.layerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Enemy"));
        listening += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const DamageResult&,
                   ReactionType t, Player::PassiveCategory, Player::SkillAction) {
                reported.push_back(t);
            });
    }
    void TearDown() override { listening.Clear(); }
    // The returned reference stays valid while more enemies are added, because a std::list never
    // moves its elements. Tests hold several at once; in a vector they could dangle.
    FightingEntity& Enemy(Engine::Vec2 at) {
        enemies.push_back(MakeFightingEntity(world, {.table = &table, .hitPoints = 1000, .name = "Enemy"}));
        Testing::AddEnemyBody(enemies.back(), kit, {.position = at});
        return enemies.back();
    }
    static Testing::EnemyAIDouble& Brain(FightingEntity& e) { return *e.object->GetComponent<Testing::EnemyAIDouble>(); }
    void Seconds(float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); }

    Engine::World world;
    Testing::ElementKit kit;
    EruptionEffect eruption;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::ATK, {50}}, {Stats::DEF, {10}}});
    std::list<FightingEntity> enemies;
    std::vector<ReactionType> reported;
    Engine::Connections listening;
};

TEST_F(EruptionEffectTest, ForceIsFullAtTheCentreAndDampedAtTheRadius) {
    EXPECT_FLOAT_EQ(eruption.ForceAt(0.f), 10.f);
    // At the radius the force is 10 x (1 - 0.4) = 6.
    EXPECT_FLOAT_EQ(eruption.ForceAt(2.f), 6.f);
    EXPECT_FLOAT_EQ(eruption.ForceAt(5.f), 6.f) << "beyond the radius as at the radius";
    // A damping above 1 would give 10 x (1 - 1.5) = -5. The force stops at 0, so a push cannot
    // turn into a pull.
    eruption.forceDamp = 1.5f;
    EXPECT_FLOAT_EQ(eruption.ForceAt(2.f), 0.f);
}

TEST_F(EruptionEffectTest, AfterTheDelayEveryEnemyAroundIsHurtAndPushedButNotTheTargetOrTheCaster) {
    FightingEntity player = MakeFightingEntity(world, {.table = &table, .playerTag = true, .name = "Player"});
    // The player stands 0.5 from the centre, on the Enemy layer and flagged as an enemy, so
    // neither distance nor mask would spare it; only being the caster can.
    Testing::AddEnemyBody(player, kit, {.position = {0.f, 0.5f}, .enemy = true, .layer = "Enemy"});
    FightingEntity& target = Enemy({0.f, 0.f});
    // Shares the target's position, which gives distance 0 and full force, and shows that the
    // target is left out for what it is and not for where it stands.
    FightingEntity& centre = Enemy({0.f, 0.f});
    FightingEntity& edge = Enemy({1.99f, 0.f});
    FightingEntity& far = Enemy({5.f, 0.f});
    world.Step(0.02f);
    eruption.ActivateReactionEffect(player.stats, target.object->GetComponent<ElementHandler>(), ReactionType::Eruption);
    Seconds(0.1f);
    EXPECT_TRUE(Brain(centre).pushes.empty()) << "waits for its delay";
    // 5 frames were 0.1 s of the 0.2 s delay; 10 more bring the total to 0.3 s.
    Seconds(0.2f);
    ASSERT_EQ(Brain(centre).pushes.size(), 1u);
    EXPECT_FLOAT_EQ(Brain(centre).pushes[0].force, 10.f);
    EXPECT_TRUE(Brain(centre).pushes[0].ignoreImmunity);
    ASSERT_EQ(Brain(edge).pushes.size(), 1u);
    EXPECT_NEAR(Brain(edge).pushes[0].force, 6.f, 0.01f);
    EXPECT_TRUE(Brain(target).pushes.empty());
    EXPECT_TRUE(Brain(far).pushes.empty());
    EXPECT_EQ(target.health->GetCurrentHp(), 1000);
    EXPECT_LT(centre.health->GetCurrentHp(), 1000);
    EXPECT_EQ(player.health->GetCurrentHp(), 100) << "the caster is never hit";
    // One report for each of the two enemies hit, centre and edge.
    EXPECT_EQ(reported, (std::vector<ReactionType>{ReactionType::Eruption, ReactionType::Eruption}));
}

TEST_F(EruptionEffectTest, AnEnemyCastersEruptionReportsNothing) {
    // About 5.7 away from the target, well outside the radius of 2.
    FightingEntity& caster = Enemy({4.f, 4.f});
    FightingEntity& target = Enemy({0.f, 0.f});
    FightingEntity& near = Enemy({0.5f, 0.f});
    world.Step(0.02f);
    eruption.ActivateReactionEffect(caster.stats, target.object->GetComponent<ElementHandler>(), ReactionType::Eruption);
    Seconds(0.3f);
    // The damage shows that the eruption did hit, so the empty report below comes from who cast it
    // and not from a miss.
    EXPECT_LT(near.health->GetCurrentHp(), 1000);
    EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace Duskreach::Combat
