// 2,000 flying trigger bodies (a projectile storm), moved by their objects every frame and
// carried into the physics at each fixed step, side by side with Box2D alone moving the same
// 2,000 sensor bodies to the same places its cheapest way: by the velocity that reaches each
// target in one step, so the broadphase's margins take most moves without a re-insert (a
// teleport re-inserts every proxy that left its tight margin, nearly all of them here). Both
// report the touching pairs per frame, so that the two do the same work.
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"

#include <box2d/box2d.h>
#include <benchmark/benchmark.h>

#include "support/side_by_side.h"

#include <cmath>
#include <vector>

namespace Duskreach::Engine {
namespace {

constexpr int kShots = 2000;
constexpr int kFrames = 300;
constexpr float kFrame = 1.f / 60.f;
constexpr float kHalfWidth = 40.f, kHalfHeight = 25.f, kRadius = 0.3f;

// The same flight for both: straight on, turned back at the arena's edge.
struct Flight {
    Vec2 at, velocity;
    void Advance(float dt) {
        at = at + velocity * dt;
        if (std::fabs(at.x) > kHalfWidth) velocity.x = -velocity.x;
        if (std::fabs(at.y) > kHalfHeight) velocity.y = -velocity.y;
    }
};

std::vector<Flight> Flights() {
    std::vector<Flight> out;
    for (int i = 0; i < kShots; ++i) {
        const float a = static_cast<float>(i) * 2.399f;
        out.push_back({{static_cast<float>(i % 50) * 1.6f - kHalfWidth, static_cast<float>(i / 50) * 1.25f - kHalfHeight},
                       {std::cos(a) * 8.f, std::sin(a) * 8.f}});
    }
    return out;
}

class Flier : public Component {
public:
    explicit Flier(Flight f) : flight_(f) {}

protected:
    void Tick() override {
        flight_.Advance(object().world().clock().deltaTime);
        object().SetPosition({flight_.at.x, flight_.at.y, 0.f});
    }

private:
    Flight flight_;
};

class PairCounter : public Component {
public:
    explicit PairCounter(long& count) : count_(&count) {}
    // Every touching pair of a step: its first step tells Enter, the later ones Stay.
    void OnTriggerEnter(Collider&) override { ++*count_; }
    void OnTriggerStay(Collider&) override { ++*count_; }

private:
    long* count_;
};

void BM_MovingTriggerBodiesThroughTheEngine(benchmark::State& state) {
    World world;
    long stays = 0;
    for (const Flight& f : Flights()) {
        Object& o = world.CreateObject("shot");
        o.SetPosition({f.at.x, f.at.y, 0.f});
        o.AddComponent<Rigidbody>(RigidbodyDef{.bodyType = BodyType::Kinematic, .gravityScale = 0.f});
        o.AddComponent<CircleCollider>(CircleColliderDef{.radius = kRadius, .isTrigger = true});
        o.AddComponent<Flier>(f);
        o.AddComponent<PairCounter>(stays);
    }
    world.StepFrames(5, kFrame);
    long before = stays;
    double frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) world.Step(kFrame);
        frames += kFrames;
    }
    state.counters["ns/body-frame"] = benchmark::Counter(frames * kShots, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pairs/frame"] = static_cast<double>(stays - before) / frames / 2.0;  // each pair tells both
}
BENCHMARK(BM_MovingTriggerBodiesThroughTheEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Box2DAloneMovingSensorBodies(benchmark::State& state) {
    b2World sim(b2Vec2(0.f, 0.f));
    std::vector<Flight> flights = Flights();
    std::vector<b2Body*> bodies;
    for (const Flight& f : flights) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position.Set(f.at.x, f.at.y);
        b2Body* body = sim.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = true;
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }
    // Two kinematic bodies make no contact in Box2D: the pairs are found the way a sensor pass
    // would, from the broad phase's overlapping boxes and an exact test each.
    struct Query : b2QueryCallback {
        b2Fixture* self = nullptr;
        long touching = 0;
        bool ReportFixture(b2Fixture* other) override {
            if (other > self && b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0, self->GetBody()->GetTransform(),
                                              other->GetBody()->GetTransform()))
                ++touching;
            return true;
        }
    } query;
    double accumulator = 0.0;
    double frames = 0;
    auto frame = [&] {
        for (Flight& f : flights) f.Advance(kFrame);
        accumulator += kFrame;
        while (accumulator + 1e-7 >= Clock::kFixedDeltaTime) {
            accumulator -= Clock::kFixedDeltaTime;
            const float toVelocity = 1.f / Clock::kFixedDeltaTime;
            for (std::size_t i = 0; i < bodies.size(); ++i)
                bodies[i]->SetLinearVelocity(toVelocity * (b2Vec2(flights[i].at.x, flights[i].at.y) - bodies[i]->GetPosition()));
            sim.Step(Clock::kFixedDeltaTime, Physics::kVelocityIterations, Physics::kPositionIterations);
            for (b2Body* body : bodies) {
                query.self = body->GetFixtureList();
                sim.QueryAABB(&query, query.self->GetAABB(0));
            }
        }
    };
    for (int i = 0; i < 5; ++i) frame();
    const long before = query.touching;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) frame();
        frames += kFrames;
    }
    state.counters["ns/body-frame"] = benchmark::Counter(frames * kShots, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pairs/frame"] = static_cast<double>(query.touching - before) / frames;
}
BENCHMARK(BM_Box2DAloneMovingSensorBodies)->Unit(benchmark::kMillisecond)->Iterations(3);

DUSKREACH_SIDE_BY_SIDE("2,000 moving trigger bodies, whole world step", "BM_MovingTriggerBodiesThroughTheEngine/iterations:3",
                       "BM_Box2DAloneMovingSensorBodies/iterations:3", 1.3);

}  // namespace
}  // namespace Duskreach::Engine
