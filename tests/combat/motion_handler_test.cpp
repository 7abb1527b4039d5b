/*
 * Sends velocity, position and idle events to a kinematic body and checks how walls in its way
 * change the motion. The MotionHandler probes to both sides of the wanted direction and steers the
 * body along the freer side. Velocity tests read the body straight after the event, while position
 * tests need one fixed step before the body has moved.
 */
#include "combat/motion_handler.h"

#include "combat/motion_events.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

using Engine::Vec2;

class MotionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        obstacleLayer = Engine::LayerMask::NameToLayer("Obstacle");
        Engine::Object& o = world.CreateObject("mover");
        o.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        body = &o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic});
        o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f});
        motion = &o.AddComponent<MotionEvents>();
        handler = &o.AddComponent<MotionHandler>();
        // The aperture spans both side probes, so 90 puts them at 45 degrees to the left and right
        // of the motion.
        handler->angleAperture = 90.f;
        handler->distanceCheck = 1.f;
        // Only obstacles are in the mask; the mover sits on the Player layer, so its own circle
        // can't block it.
        handler->collisionLayerMask = Engine::LayerMask::Only(obstacleLayer);
    }
    // A static box from (x0, y0) to (x1, y1).
    void Wall(float x0, float y0, float x1, float y1) {
        Engine::Object& w = world.CreateObject("wall");
        w.SetLayer(obstacleLayer);
        w.SetPosition({(x0 + x1) / 2.f, (y0 + y1) / 2.f});
        w.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {x1 - x0, y1 - y0}});
        // No world step runs between placing the wall and the motion event, so the physics must be
        // told of the new position here or the probes would miss it.
        world.GetService<Engine::Physics>().SyncTransforms();
    }
    static void ExpectNear(Vec2 a, Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
    }

    Engine::World world;
    int obstacleLayer = 0;
    Engine::Rigidbody* body = nullptr;
    MotionEvents* motion = nullptr;
    MotionHandler* handler = nullptr;
};

TEST_F(MotionHandlerTest, AFreeWayKeepsTheVelocityAndIdleStops) {
    Wall(0.f, 3.f, 1.f, 4.f);  // out of the way
    // The direction is not normalized: a length of 2 at speed 3 gives 6.
    motion->InvokeVelocityMotionEvent({2.f, 0.f}, 3.f);
    ExpectNear(body->velocity(), {6.f, 0.f});
    motion->InvokeIdleEvent();
    ExpectNear(body->velocity(), {});
}

TEST_F(MotionHandlerTest, BlockedAheadAndOnTheRightSlidesAlongTheLeftProbeAtFullSpeed) {
    // Right probe (-45 degrees) hits the box at about 0.42; the left one is free.
    Wall(0.3f, -1.3f, 1.3f, -0.2f);
    motion->InvokeVelocityMotionEvent({1.f, 0.f}, 5.f);
    // The left probe points 45 degrees up, so both components are 5 * 0.7071 = 3.54 and the speed
    // stays 5.
    const float d = 5.f * 0.70710678f;
    ExpectNear(body->velocity(), {d, d});
}

TEST_F(MotionHandlerTest, EquallyBlockedProbesKeepTheVelocityTowardTheObstacle) {
    // The box is symmetric about the path, so both probes meet its face at 0.5 * 1.414 = 0.71.
    // Neither side is freer, and no turn is made.
    Wall(0.5f, -1.f, 1.5f, 1.f);
    motion->InvokeVelocityMotionEvent({1.f, 0.f}, 5.f);
    ExpectNear(body->velocity(), {5.f, 0.f});
}

TEST_F(MotionHandlerTest, PositionMotionMovesOneFixedStepAndIgnoresATinyDistance) {
    motion->InvokePositionMotionEvent({0.f, 0.000001f, 0.f}, {}, 4.f);
    world.Step(Engine::Clock::kFixedDeltaTime);
    ExpectNear(body->position(), {});

    motion->InvokePositionMotionEvent({10.f, 0.f, 0.f}, {}, 4.f);
    world.Step(Engine::Clock::kFixedDeltaTime);
    ExpectNear(body->position(), {4.f * Engine::Clock::kFixedDeltaTime, 0.f});
}

}  // namespace
}  // namespace Duskreach::Combat
