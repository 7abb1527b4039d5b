/*
 * Launches a homing shot at a fighter, steps the world in 0.02 s frames and compares the shot's
 * direction with one worked out by hand. The fixture supplies a world, a player as owner and an
 * enemy as target, and Fire puts the shot on a new object instead of taking it from a pool.
 * RangedDouble gives a target its own aim point, which tells that aim apart from the default one
 * half a unit above the body.
 */
#include "abilities/projectiles/homing_projectile.h"

#include "combat/health.h"
#include "combat/ranged_entity.h"
#include "support/fighting_entity.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Projectiles {
namespace {

// An aim facet that aims far from the body.
class RangedDouble : public Engine::Component, public Combat::IRangedEntity {
public:
    void PerformRangedAttack() override {}
    Engine::Vec3 GetFirePoint() const override { return object().position(); }
    // Two units up is well clear of the default 0.5: seen from the origin, a target at x = 3 gives
    // a slope of 2/3 here against 0.5/3 without the facet.
    Engine::Vec3 GetRangedTarget() const override { return object().position() + Engine::Vec3{0.f, 2.f, 0.f}; }
    Engine::Object* GetTransform() const override { return &object(); }
};

class HomingProjectileTest : public ::testing::Test {
protected:
    HomingProjectile& Fire(Engine::Object* target) {
        Engine::Object& o = world.CreateObject("Homing");
        auto& shot = o.AddComponent<HomingProjectile>();
        shot.InitialiseProjectile(kit.kind.get(), player.object, target, {1.f, 0.f, 0.f}, nullptr, Player::SkillAction::A,
                                  Player::PassiveCategory::None, nullptr);
        return shot;
    }
    Engine::World world;
    // Members are built in the order they are declared: the kit and the fighters need the world,
    // and both fighters take the address of table.
    Testing::ProjectileKit kit{world};
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
    Testing::FightingEntity enemy = Testing::MakeFightingEntity(world, {.table = &table, .name = "Enemy"});
};

TEST_F(HomingProjectileTest, ItSteersAtTheChestOfATargetWithoutAnAimFacetAndFliesOnWhenItDies) {
    // The chest is then at y = 4, straight above the shot, so homing must turn it from its launch
    // direction +x to +y, which is a rotation of 90 degrees.
    enemy.object->SetPosition({0.f, 3.5f, 0.f});
    HomingProjectile& shot = Fire(enemy.object);
    world.Step(0.02f);
    EXPECT_NEAR(shot.movingDirection().y, 1.f, 1e-4f) << "at the point 0.5 above the body";
    EXPECT_NEAR(shot.object().rotationZ(), 90.f, 1e-3f);
    enemy.health->KillEntity();
    // The body moves only after the kill, so a shot that still followed it would now turn left.
    enemy.object->SetPosition({-5.f, 0.f, 0.f});
    world.Step(0.02f);
    EXPECT_NEAR(shot.movingDirection().y, 1.f, 1e-4f) << "straight on after the target died";
}

TEST_F(HomingProjectileTest, ItAimsHalfAUnitAboveABodyWithoutAFacetEvenAfterChasingOneWithIt) {
    Testing::FightingEntity marksman = Testing::MakeFightingEntity(world, {.table = &table, .name = "Marksman"});
    marksman.object->AddComponent<RangedDouble>();
    marksman.object->SetPosition({3.f, 0.f, 0.f});
    enemy.object->SetPosition({3.f, 0.f, 0.f});
    HomingProjectile& shot = Fire(marksman.object);
    world.Step(0.02f);
    const Engine::Vec3 atFacet = shot.movingDirection();
    // A step along the line to a point leaves the slope to that point unchanged, so the position
    // after the step can be used here.
    EXPECT_NEAR(atFacet.y / atFacet.x, (2.f - shot.object().position().y) / (3.f - shot.object().position().x), 0.05f);
    // The same object fired again, at a body without a facet.
    shot.object().SetPosition({});
    shot.InitialiseProjectile(kit.kind.get(), player.object, enemy.object, {1.f, 0.f, 0.f}, nullptr, Player::SkillAction::A,
                              Player::PassiveCategory::None, nullptr);
    world.Step(0.02f);
    // Takes the last step back to find the position the shot aimed from.
    const Engine::Vec3 from = shot.object().position() - shot.movingDirection() * (kit.kind->speed * 0.02f);
    const Engine::Vec3 expected = Engine::Vec3{3.f - from.x, 0.5f - from.y, 0.f} * (1.f / Engine::Vec3{3.f - from.x, 0.5f - from.y, 0.f}.Magnitude());
    EXPECT_NEAR(shot.movingDirection().x, expected.x, 1e-4f);
    EXPECT_NEAR(shot.movingDirection().y, expected.y, 1e-4f) << "the chest, 0.5 above the body";
}

TEST_F(HomingProjectileTest, WithoutATargetItFliesStraight) {
    HomingProjectile& shot = Fire(nullptr);
    world.StepFrames(5, 0.02f);
    EXPECT_EQ(shot.movingDirection(), (Engine::Vec3{1.f, 0.f, 0.f}));
    // Five frames make 0.1 s, so x = 1 amounts to an average of 10 units a second.
    EXPECT_NEAR(shot.object().position().x, 1.f, 1e-4f);
}

}  // namespace
}  // namespace Duskreach::Abilities::Projectiles
