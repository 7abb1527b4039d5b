// Side by side with the physics step: Box2D alone with the same room (the merged wall boxes, 75
// dynamic circles, 200 sensor circles moved the same way), the stays counted from its own sensor
// contacts as the engine's zones count them. Box2D makes no contact between two bodies that are
// not dynamic, so the zones are dynamic bodies holding only a sensor (nothing pushes them, and
// the velocity that reaches the target takes them there): that gives the engine's pairs, zones
// against zones and walls included.
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/tile_walls_collider.h"

#include <box2d/box2d.h>
#include <benchmark/benchmark.h>

#include "support/side_by_side.h"

#include <cmath>
#include <vector>

namespace Duskreach::Engine {
namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

struct RawRoom {
    b2World sim{b2Vec2(0.f, 0.f)};
    std::vector<b2Body*> zones;
    std::vector<b2Vec2> homes;
    long stays = 0;
    int step = 0;

    RawRoom() {
        RandomGenerator random(11);
        TileWallGrid grid;
        grid.width = kWidth;
        grid.height = kHeight;
        grid.solid.assign(static_cast<std::size_t>(kWidth * kHeight), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                grid.SetSolid(x, y, x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1 || (x % 8 == 4 && y % 6 == 3));
        std::vector<TileWallsCollider::Rect> rects;
        {
            World scratch;  // only to merge the cells into the same boxes as the engine
            rects = scratch.CreateObject("walls").AddComponent<TileWallsCollider>(TileWallsColliderDef{.grid = grid}).MergedRects();
        }
        b2BodyDef wallDef;
        b2Body* walls = sim.CreateBody(&wallDef);
        for (const auto& r : rects) {
            b2PolygonShape box;
            box.SetAsBox(r.size.x * 0.5f, r.size.y * 0.5f, b2Vec2(r.min.x + r.size.x * 0.5f, r.min.y + r.size.y * 0.5f), 0.f);
            walls->CreateFixture(&box, 0.f);
        }
        for (int i = 0; i < 75; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.allowSleep = false;
            def.position.Set(random.Range(2.f, kWidth - 2.f), random.Range(2.f, kHeight - 2.f));
            b2Body* body = sim.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.4f;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1.f;
            fd.friction = 0.f;
            fd.restitution = 0.5f;
            body->CreateFixture(&fd);
            body->SetLinearVelocity(b2Vec2(random.Range(-3.f, 3.f), random.Range(-3.f, 3.f)));
        }
        for (int i = 0; i < 200; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.allowSleep = false;
            b2Vec2 home(random.Range(2.f, kWidth - 2.f), random.Range(2.f, kHeight - 2.f));
            def.position = home;
            b2Body* body = sim.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 1.f;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            fd.userData.pointer = 1;  // a zone: counts its stays
            body->CreateFixture(&fd);
            zones.push_back(body);
            homes.push_back(home);
        }
        for (int i = 0; i < 10; ++i) Step();
    }

    // The same move as Rigidbody::MovePosition: the velocity that reaches the target in one step,
    // then the exact target.
    void Step() {
        ++step;
        const float dt = Clock::kFixedDeltaTime;
        float a = static_cast<float>(step) * 0.05f;
        std::vector<b2Vec2>& targets = targets_;
        targets.resize(zones.size());
        for (std::size_t i = 0; i < zones.size(); ++i) {
            float phase = a + static_cast<float>(i);
            targets[i] = homes[i] + 0.5f * b2Vec2(std::cos(phase), std::sin(phase));
            zones[i]->SetLinearVelocity((1.f / dt) * (targets[i] - zones[i]->GetPosition()));
        }
        sim.Step(dt, Physics::kVelocityIterations, Physics::kPositionIterations);
        for (std::size_t i = 0; i < zones.size(); ++i) {
            zones[i]->SetTransform(targets[i], 0.f);
            zones[i]->SetLinearVelocity(b2Vec2(0.f, 0.f));
        }
        for (b2Contact* c = sim.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            stays += static_cast<long>(c->GetFixtureA()->GetUserData().pointer + c->GetFixtureB()->GetUserData().pointer);
        }
    }

private:
    std::vector<b2Vec2> targets_;
};

void BM_Box2DAloneStepWithSensorPairs(benchmark::State& state) {
    RawRoom room;
    long before = room.stays;
    int steps = 0;
    for (auto _ : state) {
        room.Step();
        ++steps;
    }
    state.counters["stays_per_step"] = static_cast<double>(room.stays - before) / std::max(steps, 1);
}
BENCHMARK(BM_Box2DAloneStepWithSensorPairs)->Unit(benchmark::kMicrosecond);

DUSKREACH_SIDE_BY_SIDE("physics step, 75 bodies, 200 triggers, tile walls", "BM_PhysicsStepWithTriggerStays",
                       "BM_Box2DAloneStepWithSensorPairs", 1.2);

}  // namespace
}  // namespace Duskreach::Engine
