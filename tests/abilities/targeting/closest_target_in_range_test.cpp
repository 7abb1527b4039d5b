#include "abilities/targeting/closest_target_in_range.h"

#include "abilities/ability_data.h"
#include "combat/health.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_colliders.h"
#include "support/ability_player_double.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::Targeting {
namespace {

using Player::SkillAction;

// The player at the origin, searching within 5.
class ClosestTargetInRangeTest : public ::testing::Test {
protected:
    ClosestTargetInRangeTest() {
        Engine::Object& o = world.CreateObject("player");
        o.SetTag("Player");
        player = &o.AddComponent<Testing::AbilityPlayerDouble>();
        strategy.range = 5.f;
        // The mask covers both layers, so crates and enemies come out of the same search and the
        // strategy itself has to rank them.
        strategy.targetLayers = Engine::LayerMask::GetMask({"Enemy", "Default"});
    }

    // A living thing in reach: an enemy, or a breakable (no enemy tag) on the default layer.
    Engine::Object& Target(const char* name, Engine::Vec2 at, bool enemy) {
        Engine::Object& o = world.CreateObject(name);
        if (enemy) {
            o.SetTag("Enemy");
            o.SetLayer(Engine::LayerMask::NameToLayer("Enemy"));
        }
        o.SetPosition({at.x, at.y, 0.f});
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
        o.AddComponent<Combat::Health>();
        // These tests never step the world, so the new position is handed to physics here, before
        // a search looks for it.
        world.GetService<Engine::Physics>().SyncTransforms();
        return o;
    }
    std::shared_ptr<AbilityData> Aim() {
        auto data = std::make_shared<AbilityData>(&player->object());
        strategy.StartTargeting(data, SkillAction::A, [this] { ++finished; });
        return data;
    }

    Engine::World world;
    Testing::AbilityPlayerDouble* player = nullptr;
    ClosestTargetInRange strategy;
    int finished = 0;
};

// The distances are 1 for the crate, 4 and 3 for the enemies. Pure distance would pick the crate;
// the result is the nearer enemy at (-3, 0). Only the point is filled in, and the context's target
// object stays null.
TEST_F(ClosestTargetInRangeTest, AnEnemyGoesBeforeACloserBreakable) {
    Target("crate", {1.f, 0.f}, false);
    Target("far enemy", {0.f, 4.f}, true);
    Target("near enemy", {-3.f, 0.f}, true);
    auto data = Aim();
    EXPECT_EQ(finished, 1);  // at once, within the call
    EXPECT_EQ(data->targetPoint, (Engine::Vec3{-3.f, 0.f, 0.f}));
    EXPECT_EQ(data->GetTarget(), nullptr);
    EXPECT_FALSE(strategy.enemyInAutoRange);
}

TEST_F(ClosestTargetInRangeTest, WithoutALivingEnemyTheBreakableIsTaken) {
    Target("crate", {2.f, 1.f}, false);
    Engine::Object& enemy = Target("enemy", {1.f, 0.f}, true);
    Target("enemy out of reach", {6.f, 0.f}, true);
    // A search that saw the enemy alive, then the enemy dies.
    AbilityData probe(&player->object());
    // The two hits are the crate, about 2.24 away, and the enemy at 1. The third object's circle
    // starts at 6 - 0.3 = 5.7, beyond the range of 5.
    EXPECT_EQ(strategy.FindTargetsInAutoRange(probe, strategy.range).size(), 2u);
    enemy.GetComponent<Combat::Health>()->KillEntity();
    EXPECT_EQ(Aim()->targetPoint, (Engine::Vec3{2.f, 1.f, 0.f}));
}

// The enemy is about 5.1 away and the range is 2. The step has length 1, not the range: (1, 1)
// plus (0, -1) gives (1, 0).
TEST_F(ClosestTargetInRangeTest, WithNothingInReachItAimsOneStepAlongTheLastMovement) {
    player->object().SetPosition({1.f, 1.f, 0.f});
    player->last = {0.f, -1.f};
    strategy.range = 2.f;
    Target("enemy out of reach", {6.f, 0.f}, true);
    EXPECT_EQ(Aim()->targetPoint, (Engine::Vec3{1.f, 0.f, 0.f}));
}

}  // namespace
}  // namespace Duskreach::Abilities::Targeting
