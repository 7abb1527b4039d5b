/*
 * Fires formations of three children from a pool and follows how they move, end and are used
 * again. The parent does the flying and spends the range while its projectiles stand still
 * relative to it; a formation of beams stays in place and lives as long as its first beam. The
 * launch takes a movement step of its own, and at the fixture's speed of 4 each 0.05 s step covers
 * 0.2 units. That is why distances below count one step more than the world frames.
 */
#include "abilities/projectiles/projectile_pattern.h"

#include "abilities/projectiles/base_projectile.h"
#include "abilities/projectiles/laser_projectile.h"
#include "support/fighting_entity.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Projectiles {
namespace {

using Engine::Vec3;
constexpr float kFrame = 0.05f;

class ProjectilePatternTest : public ::testing::Test {
protected:
    ProjectilePatternTest() {
        formation = std::make_shared<ProjectileData>(*kit.kind);
        formation->speed = 4.f;
        formation->range = 2.f;
        formation->Initialize();
        // Gives the clock a frame time of 0.05 s before the first launch, whose own step depends
        // on it.
        world.Step(kFrame);
    }
    ProjectilePattern& Fire(const char* key, Vec3 direction = {1.f, 0.f, 0.f}, Vec3 from = {}) {
        auto* pattern = kit.pools->GetFromPool<ProjectilePattern>(key, from);
        EXPECT_NE(pattern, nullptr);
        pattern->InitialiseProjectile(formation.get(), player.object, nullptr, direction, nullptr, Player::SkillAction::A,
                                      Player::PassiveCategory::None, nullptr);
        return *pattern;
    }

    Engine::World world;
    Testing::ProjectileKit kit{world};
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    std::shared_ptr<ProjectileData> formation;
};

TEST_F(ProjectilePatternTest, ItFliesItsRangeAsOneWithItsChildrenArmedInPlace) {
    ProjectilePattern& pattern = Fire(Testing::ProjectileKit::kPatternKey, {0.f, 1.f, 0.f});
    ASSERT_EQ(pattern.projectileArray.size(), 3u);
    EXPECT_FLOAT_EQ(pattern.object().rotationZ(), 90.f);
    for (const auto& child : pattern.projectileArray) {
        ASSERT_TRUE(child->activeSelf()) << "every child is armed";
        // A child with a direction of its own would drift out of the formation, so the parent
        // alone carries it.
        EXPECT_FLOAT_EQ(child->GetComponent<BaseProjectile>()->movingDirection().Magnitude(), 0.f);
    }
    world.StepFrames(5, kFrame);
    // Six steps of 0.2 make 1.2 units, which leaves 0.8 of the range of 2. Four more steps use
    // that up, well within the 20 frames that follow.
    EXPECT_NEAR(pattern.object().position().y, 4.f * kFrame * 6.f, 1e-4f) << "the launch's step and five more";
    EXPECT_NEAR(pattern.remainingRange(), 2.f - 4.f * kFrame * 6.f, 1e-4f);
    world.StepFrames(20, kFrame);
    EXPECT_FALSE(pattern.object().activeSelf()) << "its range used up";
}

TEST_F(ProjectilePatternTest, RangeZeroMovesOneFrameAndEndsButSpeedZeroNeverRunsOut) {
    formation->SetRange(0.f);
    ProjectilePattern& moving = Fire(Testing::ProjectileKit::kPatternKey);
    // The launch step takes the remaining range from 0 to -0.2. The next frame finds it below zero
    // and ends the formation before moving it again.
    EXPECT_NEAR(moving.object().position().x, 4.f * kFrame, 1e-5f) << "one step, at the launch";
    EXPECT_TRUE(moving.object().activeSelf());
    world.Step(kFrame);
    EXPECT_FALSE(moving.object().activeSelf());
    EXPECT_NEAR(moving.object().position().x, 4.f * kFrame, 1e-5f) << "no second step";

    // Steps of length zero take nothing from the range, so it stays at 0 and the test for less
    // than zero is never met.
    formation->speed = 0.f;
    ProjectilePattern& still = Fire(Testing::ProjectileKit::kPatternKey);
    world.StepFrames(100, kFrame);
    EXPECT_TRUE(still.object().activeSelf()) << "a range of exactly 0 is not below 0";
}

TEST_F(ProjectilePatternTest, AChargeTimeHoldsTheFormationThatLong) {
    formation->projectileChargeTime = 0.5f;
    ProjectilePattern& pattern = Fire(Testing::ProjectileKit::kPatternKey);
    // Nine frames are 0.45 s, still within the charge of 0.5 s; two more make 0.55 s, and the
    // formation has set off.
    world.StepFrames(9, kFrame);
    EXPECT_FLOAT_EQ(pattern.object().position().x, 0.f);
    world.StepFrames(2, kFrame);
    EXPECT_GT(pattern.object().position().x, 0.f);
}

TEST_F(ProjectilePatternTest, AfterTheEndEveryChildIsBackWhereTheDesignerLaidItOut) {
    ProjectilePattern& pattern = Fire(Testing::ProjectileKit::kPatternKey);
    // Copied before the children are disturbed, so the comparison does not depend on what the
    // pattern stores later.
    const std::vector<Vec3> designed = pattern.projectilePositions();
    ASSERT_EQ(designed.size(), 3u);
    EXPECT_FLOAT_EQ(designed[1].x, 1.f);
    // Whatever the children did meanwhile: one flew off on its own, one ended on a contact.
    pattern.projectileArray[0]->SetLocalPosition({5.f, 5.f, 0.f});
    pattern.projectileArray[2]->GetComponent<BaseProjectile>()->DisableProjectile();
    // The range of 2 is used up after ten steps, so the formation has ended by now and its
    // children must be back in place.
    world.StepFrames(20, kFrame);
    ASSERT_FALSE(pattern.object().activeSelf());
    for (std::size_t i = 0; i < designed.size(); ++i) {
        EXPECT_FLOAT_EQ(pattern.projectileArray[i]->localPosition().x, designed[i].x) << i;
        EXPECT_FLOAT_EQ(pattern.projectileArray[i]->localPosition().y, designed[i].y) << i;
    }
    // The next launch starts from the same layout and re-arms the child that had ended.
    ProjectilePattern& again = Fire(Testing::ProjectileKit::kPatternKey);
    // The pool hands out the same object again, which makes this a check of reuse and not of a
    // fresh formation.
    ASSERT_EQ(&again, &pattern);
    EXPECT_TRUE(pattern.projectileArray[2]->activeSelf());
    // The layout must not be read again from displaced children, or the shape would change from
    // launch to launch.
    EXPECT_EQ(pattern.projectilePositions(), designed);
}

TEST_F(ProjectilePatternTest, ABeamFormationStaysInPlaceAndEndsWithItsFirstBeam) {
    formation->laserGrowthTime = 0.25f;
    formation->laserLifeTime = 0.5f;
    formation->laserShrinkTime = 0.25f;
    ProjectilePattern& pattern = Fire(Testing::ProjectileKit::kBeamPatternKey);
    ASSERT_EQ(pattern.projectileArray.size(), 3u);
    ASSERT_NE(pattern.projectileArray[0]->GetComponent<LaserProjectile>(), nullptr);
    // Growth, life and shrink take 0.25 + 0.5 + 0.25 = 1 s. Half of it has passed here, and after
    // 22 frames, 1.1 s, the formation must be gone.
    world.StepFrames(10, kFrame);
    EXPECT_FLOAT_EQ(pattern.object().position().x, 0.f) << "beams never move";
    EXPECT_TRUE(pattern.object().activeSelf());
    world.StepFrames(12, kFrame);
    EXPECT_FALSE(pattern.object().activeSelf()) << "after growth, life and shrink of its first beam";
}

}  // namespace
}  // namespace Duskreach::Abilities::Projectiles
