/*
 * Reads an attraction step from JSON, runs it in a simulated world and checks which enemies are
 * pulled, how far, and when they are hit. Each test places enemies around the player at the
 * origin, steps the world once, then starts the step with a range of 8 and a cone aimed along +x.
 * Running 30 more frames lets the drags finish, after which the results are read from distances
 * and lost health.
 */
#include "abilities/effects/add_attraction_force_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "engine/physics/rigidbody.h"
#include "support/element_kit.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

#include <deque>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

using Engine::Vec3;
constexpr float kFrame = 0.02f;

class AddAttractionForceEffectTest : public ::testing::Test {
protected:
    // The returned reference stays valid while later enemies are added, because push_back on a
    // deque leaves existing elements in place; a vector could move them. Only x and y of the
    // position are used.
    Testing::FightingEntity& Enemy(Vec3 at) {
        enemies.push_back(Testing::MakeFightingEntity(world, {.table = &enemyTable, .hitPoints = 100000, .name = "Enemy"}));
        Testing::FightingEntity& enemy = enemies.back();
        Testing::AddBody(enemy, elements, {.position = {at.x, at.y}});
        enemy.object->SetTag("GroundHitbox");
        return enemy;
    }
    std::shared_ptr<AddAttractionForceEffect> Attraction() {
        // Speed 10, drags of at most 4, stopping 1 from the point.
        return std::dynamic_pointer_cast<AddAttractionForceEffect>(AbilityFactory::ReadAbilityEffect(Engine::Json{
            {"type", "AddAttractionForceEffect"},
            {"castPositionType", 0},
            {"layerMask", {"Enemy"}},
            {"skillData",
             {{"damageParameters", {{"baseDamage", 50.0}, {"multiplier", 1.0}}},
              {"initialDelay", 10.0},
              {"collisionDuration", 4.0},
              {"afterCollisionTimer", 1.0}}}}));
    }
    float Distance(const Testing::FightingEntity& e) const { return (e.object->position() - player.object->position()).Magnitude(); }
    // Relies on the starting health given in Enemy(), so the two figures must change together.
    bool Hit(const Testing::FightingEntity& e) const { return e.health->GetCurrentHp() < 100000; }

    // Members are built in declaration order, and the player's initializer uses both the world and
    // the table, so these must stay above it.
    Engine::World world;
    Testing::ElementKit elements;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Combat::EntityStatsProgressionSO enemyTable = Testing::MakeLevelTable({{Combat::Stats::HP, {1000}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    std::deque<Testing::FightingEntity> enemies;
};

TEST_F(AddAttractionForceEffectTest, EnemiesInTheConeAreDraggedTowardsThePointAndHitOnArrival) {
    Testing::FightingEntity& close = Enemy({0.5f, 0.f, 0.f});
    Testing::FightingEntity& mid = Enemy({3.f, 0.f, 0.f});
    Testing::FightingEntity& far = Enemy({6.f, 0.f, 0.f});
    Testing::FightingEntity& behind = Enemy({-3.f, 0.f, 0.f});
    world.Step(kFrame);
    auto attraction = Attraction();
    ASSERT_NE(attraction, nullptr);
    auto data = std::make_shared<AbilityData>(player.object, Vec3{1.f, 0.f, 0.f});
    data->abilityRange = 8.f;
    data->coneAngle = 90.f;
    int finished = 0;
    attraction->StartEffect(data, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Hit(close)) << "within the stop distance: hit at once";
    EXPECT_FLOAT_EQ(Distance(close), 0.5f) << "and not moved";
    EXPECT_FALSE(Hit(mid));
    // 30 frames of 0.02 s make 0.6 s, while the longest drag, 4 units at speed 10, takes 0.4 s.
    world.StepFrames(30, kFrame);
    EXPECT_NEAR(Distance(mid), 1.f, 1e-3f) << "drawn to the stop distance";
    // Reaching the stop distance from 6 would take a drag of 5; the cap of 4 leaves the enemy at 6
    // - 4 = 2.
    EXPECT_NEAR(Distance(far), 2.f, 1e-3f) << "dragged its longest drag";
    EXPECT_TRUE(Hit(mid));
    // This enemy never gets within the stop distance, so the hit has to come at the end of the
    // drag, wherever that is.
    EXPECT_TRUE(Hit(far));
    EXPECT_FALSE(Hit(behind)) << "outside the cone";
    EXPECT_FLOAT_EQ(Distance(behind), 3.f);
}

TEST_F(AddAttractionForceEffectTest, AFullCircleTakesEveryoneAndAnEnemyOnThePointNeedsHalfACircle) {
    struct Case {
        float cone;
        bool onPointTaken;
    } cases[] = {{360.f, true}, {180.f, true}, {170.f, false}};
    for (const Case& c : cases) {
        enemies.clear();
        Testing::FightingEntity& behind = Enemy({-3.f, 0.f, 0.f});
        Testing::FightingEntity& onPoint = Enemy({0.f, 0.f, 0.f});
        world.Step(kFrame);
        auto data = std::make_shared<AbilityData>(player.object, Vec3{1.f, 0.f, 0.f});
        data->abilityRange = 8.f;
        data->coneAngle = c.cone;
        auto attraction = Attraction();  // the asset outlives the drags, as an ability's does
        attraction->StartEffect(data, {});
        world.StepFrames(30, kFrame);
        EXPECT_EQ(Hit(behind), c.cone == 360.f) << c.cone << " at " << Distance(behind);
        // An enemy on the point has no direction to measure. The expected results fit an angle of
        // 90 degrees: half of 180 reaches it, half of 170 is 85 and does not.
        EXPECT_EQ(Hit(onPoint), c.onPointTaken) << c.cone;
        // Removes this case's enemies from the shared world so they cannot be caught by the next
        // cone; the wrappers are dropped by the clear() at the top of the loop.
        for (auto& e : enemies) world.Destroy(*e.object);
        world.Step(kFrame);
    }
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
