/*
 * Steps small scenes with the fixed time step and checks contact reports, spatial queries, forces
 * and repeatable results. Contact recorders on the objects write to a shared log, stamped with the
 * number of the current step, so whole sequences of events can be compared. Objects are built
 * first, a step brings them into the simulation, and reports and queries are looked at after that.
 * Positions set by code reach the queries only with a step or a SyncTransforms call. Later tests
 * build their own worlds so that nothing is carried over between the runs they compare.
 */
#include "engine/physics/physics.h"

#include "engine/physics/layer_mask.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/core/world.h"
#include "support/contact_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

using Testing::ContactEvent;
using Testing::ContactLog;
using Testing::ContactRecorder;

class PhysicsTest : public ::testing::Test {
protected:
    // Runs n fixed steps. The counter goes up before the step, so events from the first step carry
    // 1, and events caused between steps carry the number of the step before.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            ++log.step;
            world.Step(Clock::kFixedDeltaTime);
        }
    }
    // Gives an object with a body but no collider. The caller adds the shape, and until then there
    // is nothing that could touch.
    Object& Body(const std::string& name, Vec2 at, BodyType type = BodyType::Dynamic) {
        Object& o = world.CreateObject(name);
        o.SetPosition(at);
        o.AddComponent<Rigidbody>(RigidbodyDef{.bodyType = type});
        return o;
    }
    // Has no Rigidbody, which makes it a static collider. It is solid unless trigger is given.
    Object& StaticBox(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        Object& o = world.CreateObject(name);
        o.SetPosition(at);
        o.AddComponent<BoxCollider>(BoxColliderDef{.size = size, .isTrigger = trigger});
        return o;
    }

    World world;
    Physics& physics = world.GetService<Physics>();
    ContactLog log;
};

// A ball at x = -2 moving right at 0.1 per step through a unit trigger box at the origin:
// it touches the box after step 13 (x = -0.7) and leaves it after step 28 (x = 0.8).
TEST_F(PhysicsTest, TriggerPairReportsEnterOnceStayEveryStepAndExitOnceToBothSides) {
    Object& zone = StaticBox("zone", {0.f, 0.f}, {1.f, 1.f}, true);
    zone.AddComponent<ContactRecorder>(log);
    Object& ball = Body("ball", {-2.f, 0.f});
    ball.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f});
    ball.AddComponent<ContactRecorder>(log);
    // The fixed step is 0.02 s, so a speed of 5 gives 0.1 per step. After step 12 the ball's edge
    // is at -0.8 + 0.25 = -0.55, still short of the box side at -0.5; after step 13 it is at -0.45
    // and inside.
    ball.GetComponent<Rigidbody>()->SetVelocity({5.f, 0.f});

    Steps(40);

    // The zone was created first and so hears each event before the ball does.
    EXPECT_EQ(log.Of("enter"), (std::vector<ContactEvent>{{13, "enter", "zone", "ball"}, {13, "enter", "ball", "zone"}}));
    EXPECT_EQ(log.Of("exit"), (std::vector<ContactEvent>{{28, "exit", "zone", "ball"}, {28, "exit", "ball", "zone"}}));
    std::vector<ContactEvent> stays;
    // The enter and exit steps bring no stay of their own, so the stays run from 14 to 27. After
    // step 27 the ball's trailing edge is at 0.7 - 0.25 = 0.45, still inside.
    for (int s = 14; s <= 27; ++s) {
        stays.push_back({s, "stay", "zone", "ball"});
        stays.push_back({s, "stay", "ball", "zone"});
    }
    EXPECT_EQ(log.Of("stay"), stays);
    EXPECT_TRUE(log.Of("hit").empty()) << "a trigger never makes a solid contact";
    EXPECT_NEAR(ball.position().x, 2.f, 1e-3f) << "the ball passed through the trigger";
}

TEST_F(PhysicsTest, StaysContinueWhileTheBodySleeps) {
    Object& zone = StaticBox("zone", {0.f, 0.f}, {2.f, 2.f}, true);
    zone.AddComponent<ContactRecorder>(log);
    Object& ball = Body("ball", {0.f, 0.f});
    ball.AddComponent<CircleCollider>();
    Steps(100);
    // Without this the test could pass with a body that never slept, and would show nothing about
    // sleeping.
    EXPECT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
    // Only the zone has a recorder, so each step gives one event: the first is the enter and the
    // other 99 are stays.
    EXPECT_EQ(log.Of("stay").size(), 99u);
}

TEST_F(PhysicsTest, DisabledColliderReportsNothingAndIsNotQueried) {
    Object& zone = StaticBox("zone", {0.f, 0.f}, {2.f, 2.f}, true);
    zone.AddComponent<ContactRecorder>(log);
    // One collider is switched off by its component and another, below, by its whole object. Both
    // are off before the first step, so no pair may ever form.
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    Object& ball = Body("ball", {0.f, 0.f});
    ball.AddComponent<CircleCollider>();
    ball.AddComponent<ContactRecorder>(log);
    Object& idle = Body("idle", {0.f, 0.5f});
    idle.AddComponent<CircleCollider>(CircleColliderDef{.isTrigger = true});
    idle.AddComponent<ContactRecorder>(log);
    idle.SetActive(false);

    Steps(5);
    EXPECT_TRUE(log.events.empty());
    // The circle covers all three objects and the mask lets every layer through, so being switched
    // off is the only reason for a collider to be missing.
    std::vector<Collider*> all = physics.OverlapCircleAll({0.f, 0.f}, 3.f, LayerMask::Everything());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(&all[0]->object(), &ball);
}

// One way to take the zone's collider away. The function is a plain pointer, so the lambdas given
// for it cannot capture and get what they need as arguments.
struct EndCase {
    const char* name;
    void (*end)(World&, Object& zone);
};

class PhysicsEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

// Ending a collider mid-overlap ends its pairs at once; the other side hears one exit.
TEST_P(PhysicsEndTest, EndingAColliderWhileOverlappingGivesOneExit) {
    Object& zone = StaticBox("zone", {0.f, 0.f}, {2.f, 2.f}, true);
    Object& ball = Body("ball", {0.f, 0.f});
    ball.AddComponent<CircleCollider>();
    ball.AddComponent<ContactRecorder>(log);
    // Leaves one enter from step 1 and stays from steps 2 and 3, which are the two stays counted
    // at the end.
    Steps(3);
    ASSERT_EQ(log.Of("enter").size(), 1u);

    GetParam().end(world, zone);
    // Nothing has been stepped since, so the exit still carries step 3. Only the ball has a
    // recorder, hence a single event.
    EXPECT_EQ(log.Of("exit"), (std::vector<ContactEvent>{{3, "exit", "ball", "zone"}})) << "exit comes at once";
    Steps(5);
    EXPECT_EQ(log.Of("exit").size(), 1u);
    EXPECT_EQ(log.Of("stay").size(), 2u) << "no stay after the exit";
}

// The Destroy case also flushes, so that the object is really gone before the exit is checked,
// with no step in between to do it.
INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsEndTest,
    ::testing::Values(EndCase{"Disable", [](World&, Object& z) { z.GetComponent<BoxCollider>()->SetEnabled(false); }},
                      EndCase{"Deactivate", [](World&, Object& z) { z.SetActive(false); }},
                      EndCase{"Destroy", [](World& w, Object& z) {
                                  w.Destroy(z);
                                  w.FlushDestroyed();
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// Switches the other side's collider off from inside its own stay callback.
class Switcher : public Component {
public:
    void OnTriggerStay(Collider& other) override { other.SetEnabled(false); }
};

TEST_F(PhysicsTest, ACallbackThatDisablesAColliderMidReportEndsItsPairOnce) {
    Object& zone = StaticBox("zone", {0.f, 0.f}, {4.f, 4.f}, true);
    // Must be added before the recorder. In the other order the recorder would hear the stay
    // before the collider is switched off.
    zone.AddComponent<Switcher>();
    zone.AddComponent<ContactRecorder>(log);
    Object& first = Body("first", {0.f, 0.f});
    first.AddComponent<CircleCollider>();
    first.AddComponent<ContactRecorder>(log);
    Object& second = Body("second", {1.f, 0.f});
    second.AddComponent<CircleCollider>();
    second.AddComponent<ContactRecorder>(log);
    // Step 1 brings the enters. In step 2 the first stay reaches the Switcher, which disables that
    // body's collider and so ends the pair inside the report; the same then happens to the second
    // body.
    Steps(2);

    // The switcher runs before the recorder on the zone, so its stays go unheard; both bodies
    // hear one exit and never a stay.
    EXPECT_EQ(log.Of("stay"), (std::vector<ContactEvent>{}));
    EXPECT_EQ(log.Of("exit"), (std::vector<ContactEvent>{{2, "exit", "zone", "first"}, {2, "exit", "first", "zone"},
                                                         {2, "exit", "zone", "second"}, {2, "exit", "second", "zone"}}));
    // Further steps must not report the ended pairs again.
    Steps(2);
    EXPECT_EQ(log.Of("exit").size(), 4u);
}

TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    Object& zone = StaticBox("zone", {0.f, 0.f}, {2.f, 2.f}, true);
    Object& enemy = Body("enemy", {5.f, 0.f});
    enemy.AddComponent<ContactRecorder>(log);
    Object& hitbox = world.CreateObject("hitbox", &enemy);
    hitbox.SetLocalPosition({-5.f, 0.f});  // the body sits away from the zone, its child on it
    // The hitbox has no body of its own, so its collider attaches to the body of its parent.
    auto& child = hitbox.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.5f});
    hitbox.AddComponent<ContactRecorder>(log);
    Steps(1);

    EXPECT_EQ(child.attachedRigidbody(), enemy.GetComponent<Rigidbody>());
    // A report goes to the collider's own object first and then to the object holding the body.
    // Both hear "zone" as the other side.
    EXPECT_EQ(log.Of("enter"), (std::vector<ContactEvent>{{1, "enter", "hitbox", "zone"}, {1, "enter", "enemy", "zone"}}));
    Collider* found = physics.OverlapPoint({0.f, 0.f}, LayerMask::Only(0));
    EXPECT_EQ(found, zone.GetComponent<BoxCollider>()) << "the zone's centre is nearer than the hitbox's";
}

// Colliders sharing a body meet like any others: a trigger over a capsule's three pieces is one
// pair, heard once a step, whether it sinks deep or only grazes the side; one out of reach, or on
// a layer that does not collide, is none. Near the origin and far out, where rounding is coarse.
TEST(PhysicsOneBodyTest, CollidersOnOneBodyMeetOncePerStep) {
    for (BodyType type : {BodyType::Kinematic, BodyType::Dynamic})
    for (Vec2 base : {Vec2{100.f, -40.f}, Vec2{30000.f, 0.f}}) {
        // Each combination gets its own world and log, so step numbers start at 1 again.
        World world;
        ContactLog log;
        Object& hero = world.CreateObject("hero");
        hero.SetPosition(base);
        hero.AddComponent<Rigidbody>(RigidbodyDef{.bodyType = type});
        // The hero and its children are on different layers, because the layer rules apply within
        // one body too. The last part of the test depends on it.
        hero.SetLayer(LayerMask::NameToLayer("Player"));
        hero.AddComponent<CapsuleCollider>(CapsuleColliderDef{.size = {0.5f, 0.9f}});
        auto child = [&](const std::string& name, Vec2 at) -> Object& {
            Object& o = world.CreateObject(name, &hero);
            o.SetLocalPosition(at);
            o.SetLayer(LayerMask::NameToLayer("Room"));  // Room and Player collide; Room and Projectile do not
            o.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.3f, .isTrigger = true});
            o.AddComponent<ContactRecorder>(log);
            return o;
        };
        Object& reach = child("reach", {0.f, 0.1f});
        // The capsule is 0.9 tall, so its lower end is at -0.45. The circle's top is at -0.73 +
        // 0.3 = -0.43, which is 0.02 above that end.
        child("graze", {0.f, -0.73f});  // 0.02 into the capsule's lower end
        // Its nearest edge is at 3 - 0.3 = 2.7, while the capsule's side is at 0.25, so it must
        // never appear in the log.
        child("far", {3.f, 0.f});
        for (int i = 0; i < 2; ++i) {
            ++log.step;
            world.Step(Clock::kFixedDeltaTime);
        }
        const std::string where = std::to_string(base.x) + (type == BodyType::Dynamic ? " dynamic" : " kinematic");
        // The hero has no recorder, so only the children's side is logged. "reach" and "graze" are
        // 0.83 apart with radii adding up to 0.6, so they do not meet each other.
        EXPECT_EQ(log.events, (std::vector<ContactEvent>{{1, "enter", "reach", "hero"},
                                                         {1, "enter", "graze", "hero"},
                                                         {2, "stay", "reach", "hero"},
                                                         {2, "stay", "graze", "hero"}}))
            << where;

        log.events.clear();
        // Moves one child to a layer that does not collide with Player. Its pair must end with an
        // exit on the next step, while the other child's stay goes on.
        reach.SetLayer(LayerMask::NameToLayer("Projectile"));
        ++log.step;
        world.Step(Clock::kFixedDeltaTime);
        EXPECT_EQ(log.events, (std::vector<ContactEvent>{{3, "exit", "reach", "hero"}, {3, "stay", "graze", "hero"}}))
            << where;
    }
}

// Names the object that will listen, which is also the name expected in the log, and how the
// listener comes.
struct LateListenerCase {
    const char* target;
    bool enabledLater;  // there from the start but switched off until then
};

class PhysicsLateListenerTest : public PhysicsTest, public ::testing::WithParamInterface<LateListenerCase> {};

// Contacts go unheard for a few steps (no component listens), then a listener comes: it hears
// the very next stay, whichever object the report reaches it on.
TEST_P(PhysicsLateListenerTest, AListenerThatComesLaterHearsTheNextStay) {
    const LateListenerCase& c = GetParam();
    Object& zone = StaticBox("zone", {0.f, 0.f}, {2.f, 2.f}, true);
    Object& enemy = Body("enemy", {5.f, 0.f});
    Object& hitbox = world.CreateObject("hitbox", &enemy);
    // Puts the hitbox at 5 - 5 = 0 in world space, on the zone, while the enemy's own position
    // stays clear of it.
    hitbox.SetLocalPosition({-5.f, 0.f});
    hitbox.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.5f});
    // The target is a C string, so one side is turned into a std::string to compare the text and
    // not the pointers. A name other than "zone" or "enemy" means the hitbox.
    Object* target = c.target == std::string("zone") ? &zone : c.target == std::string("enemy") ? &enemy : &hitbox;
    ContactRecorder* early = nullptr;
    if (c.enabledLater) {
        early = &target->AddComponent<ContactRecorder>(log);
        // Switched off before the first step, so the component is present but must count as no
        // listener.
        early->SetEnabled(false);
    }
    Steps(3);
    // The pair has formed in these steps with nobody to hear it. An event here would mean that a
    // switched-off recorder was called.
    ASSERT_TRUE(log.events.empty());

    if (early)
        early->SetEnabled(true);
    else
        target->AddComponent<ContactRecorder>(log);
    Steps(2);
    // Reports name the object that holds the other collider, so the zone hears "hitbox" and not
    // "enemy", whose body it is.
    const std::string other = target == &zone ? "hitbox" : "zone";
    EXPECT_EQ(log.Of("stay"), (std::vector<ContactEvent>{{4, "stay", c.target, other}, {5, "stay", c.target, other}}));
}

// Two targets come up twice, so the suffix for the way the listener comes keeps the test names
// unique.
INSTANTIATE_TEST_SUITE_P(Targets, PhysicsLateListenerTest,
                         ::testing::Values(LateListenerCase{"zone", false}, LateListenerCase{"hitbox", false},
                                           LateListenerCase{"enemy", false}, LateListenerCase{"enemy", true},
                                           LateListenerCase{"zone", true}),
                         [](const auto& info) {
                             return std::string(info.param.target) + (info.param.enabledLater ? "EnabledLater" : "Added");
                         });

TEST_F(PhysicsTest, LayersThatDoNotCollideReportNothing) {
    int projectile = LayerMask::NameToLayer("Projectile");
    ASSERT_GE(projectile, 0);
    // The test rests on this setting in the data file. The assertion stops it here if the file
    // changes, before the silence below could be taken for a result.
    ASSERT_FALSE(PhysicsLayers::Collide(projectile, projectile)) << "data/physics/layers.json";
    Object& zone = StaticBox("zone", {0.f, 0.f}, {2.f, 2.f}, true);
    zone.SetLayer(projectile);
    zone.AddComponent<ContactRecorder>(log);
    Object& ball = Body("ball", {0.f, 0.f});
    ball.SetLayer(projectile);
    ball.AddComponent<CircleCollider>();
    Steps(2);
    EXPECT_TRUE(log.events.empty());

    ball.SetLayer(0);  // a layer change takes effect on the next step
    Steps(1);
    // The objects have overlapped since the start, but an enter comes only now that their layers
    // collide, and only the zone is recording.
    EXPECT_EQ(log.Of("enter").size(), 1u);
}

TEST_F(PhysicsTest, SolidBodiesCollideAndReportEnterAndExit) {
    Object& wall = StaticBox("wall", {3.f, 0.f}, {1.f, 4.f});
    wall.AddComponent<ContactRecorder>(log);
    Object& ball = Body("ball", {0.f, 0.f});
    ball.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.5f, .material = {0.f, 0.f}});
    ball.AddComponent<ContactRecorder>(log);
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->SetVelocity({5.f, 0.f});
    Steps(40);
    // The wall's left side is at 3 - 0.5 = 2.5, so a ball of radius 0.5 stops with its centre at
    // 2. Unhindered, 40 steps of 0.1 would have taken it to 4.
    EXPECT_NEAR(ball.position().x, 2.f, 0.02f) << "stopped by the wall";
    auto hits = log.Of("hit");
    // A contact that lasts is still one hit for each side. The wall is the older object and hears
    // it first.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].self, "wall");
    EXPECT_EQ(hits[1].self, "ball");

    rb->SetVelocity({-5.f, 0.f});
    // Five steps back at 0.1 each open a gap of about 0.5, and each side then hears the parting
    // once.
    Steps(5);
    EXPECT_EQ(log.Of("part").size(), 2u);
}

// 20 enemies on a line at distances 1..20 and 5 players nearer still: a buffer of 16 gets the
// 16 nearest enemies in order, and the unbounded query all 20.
TEST_F(PhysicsTest, OverlapCircleFillsTheBufferNearestFirstAndHonoursTheMask) {
    int enemyLayer = LayerMask::NameToLayer("Enemy");
    int playerLayer = LayerMask::NameToLayer("Player");
    std::vector<Collider*> enemies;
    // Made from the farthest to the nearest, so creation order is the reverse of the order wanted
    // and cannot pass for sorting by distance.
    for (int i = 20; i >= 1; --i) {
        Object& e = Body("enemy" + std::to_string(i), {static_cast<float>(i), 0.f}, BodyType::Kinematic);
        e.SetLayer(enemyLayer);
        enemies.push_back(&e.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.3f}));
    }
    // These are nearer than the enemies and would take the first places in the buffer if the mask
    // were ignored.
    for (int i = 0; i < 5; ++i) {
        Object& p = Body("player", {0.1f * static_cast<float>(i), 0.f});
        p.SetLayer(playerLayer);
        p.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.3f});
    }
    Steps(1);

    std::array<Collider*, 16> buffer{};
    LayerMask mask = LayerMask::GetMask({"Enemy"});
    // Four more enemies match than fit. The count returned is what was written, not what was
    // found, and the places go to the nearest.
    int n = physics.OverlapCircle({0.f, 0.f}, 25.f, buffer, mask);
    ASSERT_EQ(n, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(buffer[static_cast<std::size_t>(i)]->object().name(), "enemy" + std::to_string(i + 1));
    EXPECT_EQ(physics.OverlapCircleAll({0.f, 0.f}, 25.f, mask).size(), 20u);
    EXPECT_EQ(physics.OverlapCircleAll({0.f, 0.f}, 25.f, LayerMask::Everything()).size(), 25u);
    // Without a buffer the call gives one collider or null. The radii add up to 0.5 + 0.3 = 0.8,
    // less than the distance of 1 here, but more than the 0.7 of the next check.
    EXPECT_EQ(physics.OverlapCircle({10.f, 1.f}, 0.5f, mask), nullptr) << "enemy10 is 1 away, radius 0.3";
    EXPECT_EQ(physics.OverlapCircle({10.f, 0.7f}, 0.5f, mask)->object().name(), "enemy10");
}

TEST_F(PhysicsTest, EqualDistancesTieBreakByCreationOrder) {
    // Both boxes have the same place and size, so any distance from the query is equal for them
    // and only their age can decide.
    Object& a = StaticBox("a", {2.f, 0.f}, {1.f, 1.f});
    Object& b = StaticBox("b", {2.f, 0.f}, {1.f, 1.f});
    Steps(1);
    auto all = physics.OverlapCircleAll({0.f, 0.f}, 3.f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0]->object(), &a);
    // The ray meets both boxes at the same point, and the tie must go to the older one here too.
    RaycastHit hit = physics.Raycast({0.f, 0.f}, {1.f, 0.f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->object(), &a);
    (void)b;
}

// A renewed object (a pool's object handed out again) is met as one made now, and its body starts
// at rest, where a body only switched off and on keeps its velocity.
TEST_F(PhysicsTest, ARenewedObjectIsMetAsANewOneAndItsBodyStartsAtRest) {
    Object& a = StaticBox("a", {2.f, 0.f}, {1.f, 1.f});
    Object& b = StaticBox("b", {2.f, 0.f}, {1.f, 1.f});
    a.SetActive(false);
    // Renewed while inactive and switched on afterwards. Although a was made first, it now counts
    // as younger than b.
    world.Renew(a);
    a.SetActive(true);
    Steps(1);
    auto all = physics.OverlapCircleAll({0.f, 0.f}, 3.f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0]->object(), &b) << "a ties now as the younger";

    // The same steps are run with and without Renew, so that the missing motion can be put down to
    // Renew and not to the switching off and on.
    for (bool renew : {false, true}) {
        SCOPED_TRACE(renew ? "renewed" : "switched off and on");
        Object& ball = Body("ball", {0.f, 5.f});
        ball.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f});
        ball.GetComponent<Rigidbody>()->SetVelocity({5.f, 0.f});
        Steps(1);
        ball.SetActive(false);
        if (renew) world.Renew(ball);
        ball.SetActive(true);
        // Taken after the object is on again, so the comparison covers only the step that follows.
        const float x = ball.position().x;
        Steps(1);
        // A kept velocity of 5 moves the ball 0.1 in one step, well past the margin of 0.05. A
        // renewed ball must stay below it, so the two sides are expected to be opposites.
        EXPECT_EQ(ball.position().x > x + 0.05f, !renew) << ball.position().x - x;
        // Clears the place, because the next round starts another ball at the same point.
        world.Destroy(ball);
    }
}

TEST_F(PhysicsTest, RaycastAndLinecastReturnTheFirstHit) {
    StaticBox("near", {3.f, 0.f}, {1.f, 1.f});
    StaticBox("far", {6.f, 0.f}, {1.f, 1.f});
    Object& ignored = StaticBox("ignored", {1.f, 0.f}, {0.5f, 0.5f});
    ignored.SetLayer(2);  // "Ignore Raycast" is left out of the default mask
    Steps(1);

    // The direction has length 2 on purpose. The hit still comes at 3 - 0.5 = 2.5 with the
    // fraction 2.5 / 10 = 0.25, so only the way it points counts and the length comes from the
    // last argument.
    RaycastHit hit = physics.Raycast({0.f, 0.f}, {2.f, 0.f}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name(), "near");
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.25f, 1e-5f);
    EXPECT_EQ(hit.normal, (Vec2{-1.f, 0.f}));
    EXPECT_FALSE(physics.Raycast({0.f, 0.f}, {1.f, 0.f}, 2.f)) << "too short";
    EXPECT_FALSE(physics.Raycast({0.f, 0.f}, {1.f, 0.f}, 10.f, LayerMask::Only(5)));
    // With every layer let in, the small box in front is hit first, which shows that the default
    // mask is what hid it above.
    EXPECT_EQ(physics.Raycast({0.f, 0.f}, {1.f, 0.f}, 10.f, LayerMask::Everything()).collider->object().name(), "ignored");
    EXPECT_EQ(physics.Raycast({3.f, 0.f}, {1.f, 0.f}).collider->object().name(), "far") << "starting inside skips it";
    // A direction of zero length points nowhere and gives no hit instead of an error.
    EXPECT_FALSE(physics.Raycast({0.f, 0.f}, {0.f, 0.f}));

    // Cast from the right, so the box called "far" is the first one met, on its right side at 6 +
    // 0.5 = 6.5.
    RaycastHit line = physics.Linecast({8.f, 0.f}, {0.f, 0.f});
    ASSERT_TRUE(line);
    EXPECT_EQ(line.collider->object().name(), "far");
    EXPECT_NEAR(line.point.x, 6.5f, 1e-4f);
    EXPECT_FALSE(physics.Linecast({4.f, 2.f}, {5.f, 2.f}));
}

TEST_F(PhysicsTest, CircleCastFindsTheFirstSurfaceAndOverlapsAtDistanceZero) {
    StaticBox("wall", {5.f, 0.f}, {1.f, 4.f});
    Object& post = StaticBox("post", {0.f, 2.f}, {0.2f, 0.2f});
    Steps(1);

    // The wall's near side is at 4.5. The circle touches it when its centre is 0.5 before that, at
    // x = 4, so distance and centroid give 4 while the contact point gives 4.5.
    RaycastHit hit = physics.CircleCast({0.f, 0.f}, 0.5f, {1.f, 0.f}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name(), "wall");
    EXPECT_NEAR(hit.point.x, 4.5f, 0.01f);
    EXPECT_NEAR(hit.point.y, 0.f, 0.01f);
    EXPECT_NEAR(hit.distance, 4.f, 0.01f);
    EXPECT_NEAR(hit.centroid.x, 4.f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);

    // The cast ends with the centre at 3 and the circle's edge at 3.5, short of the wall.
    EXPECT_FALSE(physics.CircleCast({0.f, 0.f}, 0.5f, {1.f, 0.f}, 3.f));
    // Starts in contact: the circle's top is at 1.5 + 0.5 = 2, above the post's lower side at 1.9.
    // That counts as a hit at distance 0, unlike a ray that starts inside a box.
    RaycastHit touching = physics.CircleCast({0.f, 1.5f}, 0.5f, {1.f, 0.f}, 10.f);
    ASSERT_TRUE(touching);
    EXPECT_EQ(&touching.collider->object(), &post);
    EXPECT_EQ(touching.distance, 0.f);

    std::array<RaycastHit, 4> buffer{};
    // The wall reaches from y = -2 to 2, so this cast meets it as well. The results are ordered by
    // distance, which puts the overlap first.
    EXPECT_EQ(physics.CircleCast({0.f, 1.5f}, 0.5f, {1.f, 0.f}, 10.f, buffer), 2);
    EXPECT_EQ(buffer[0].collider->object().name(), "post");
    EXPECT_EQ(buffer[1].collider->object().name(), "wall");
    EXPECT_EQ(physics.CircleCastAll({0.f, 1.5f}, 0.5f, {1.f, 0.f}, 0.f).size(), 1u) << "zero length: overlaps only";
}

TEST_F(PhysicsTest, QueriesSeeObjectsMovedByCodeAfterSync) {
    Object& box = StaticBox("box", {0.f, 0.f}, {1.f, 1.f});
    Steps(1);
    box.SetPosition({10.f, 0.f});
    // The box has moved, but queries still use the place known from the last step. Code that moves
    // an object and queries in the same step has to sync first.
    EXPECT_NE(physics.OverlapPoint({0.f, 0.f}), nullptr) << "not synced yet";
    physics.SyncTransforms();
    EXPECT_EQ(physics.OverlapPoint({0.f, 0.f}), nullptr);
    EXPECT_NE(physics.OverlapPoint({10.2f, 0.2f}), nullptr);

    // Half of 4 is 2, so the box at x = 10 now reaches to 12. No sync is called between this and
    // the query.
    box.GetComponent<BoxCollider>()->SetSize({4.f, 4.f});
    EXPECT_NE(physics.OverlapPoint({11.8f, 0.f}), nullptr) << "a shape change is seen at once";
}

// Triggers riding on bodies, whatever the body type, are seen by every query where the body is:
// after a move by code and a sync, and after the body flew in a step.
TEST_F(PhysicsTest, QueriesFindTriggersOnMovingBodiesWhereTheBodiesAre) {
    for (BodyType type : {BodyType::Kinematic, BodyType::Dynamic}) {
        // A world for each body type, so that shots from different rounds cannot be found in place
        // of each other.
        World w;
        Physics& p = w.GetService<Physics>();
        Object& shot = w.CreateObject("shot");
        // No gravity, so the dynamic shot stays at the same height as the kinematic one.
        shot.AddComponent<Rigidbody>(RigidbodyDef{.bodyType = type, .gravityScale = 0.f});
        shot.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.5f, .isTrigger = true});
        w.Step(Clock::kFixedDeltaTime);
        // True only if four kinds of query all find this collider at the given place: a point in
        // its centre, a circle to the right, a ray from the left and a circle cast from above. The
        // circle's edge comes to 0.8 - 0.4 = 0.4 from the centre, inside the radius of 0.5.
        auto seenAt = [&](Vec2 at) {
            const Collider* c = shot.GetComponent<CircleCollider>();
            return p.OverlapPoint(at) == c && p.OverlapCircle(at + Vec2{0.8f, 0.f}, 0.4f) == c &&
                   p.Raycast(at - Vec2{3.f, 0.f}, {1.f, 0.f}, 5.f).collider == c &&
                   p.CircleCast(at + Vec2{0.f, 3.f}, 0.2f, {0.f, -1.f}, 5.f).collider == c;
        };
        EXPECT_TRUE(seenAt({0.f, 0.f}));
        shot.SetPosition({20.f, 4.f});
        EXPECT_TRUE(seenAt({0.f, 0.f})) << "not synced yet";
        p.SyncTransforms();
        EXPECT_TRUE(seenAt({20.f, 4.f}));
        EXPECT_EQ(p.OverlapPoint({0.f, 0.f}), nullptr);

        // At -50 the shot covers 1 unit in one step, from 20 to 19, which is twice its radius. The
        // old centre is therefore well outside it, and a stale position would be noticed.
        shot.GetComponent<Rigidbody>()->SetVelocity({-50.f, 0.f});
        w.Step(Clock::kFixedDeltaTime);
        EXPECT_TRUE(seenAt({19.f, 4.f})) << static_cast<int>(type);
        // Makes the queries pass over triggers. The ray runs from 16 to 21, straight through the
        // shot, and still finds nothing.
        p.queriesHitTriggers = false;
        EXPECT_EQ(p.OverlapPoint({19.f, 4.f}), nullptr);
        EXPECT_FALSE(p.Raycast({16.f, 4.f}, {1.f, 0.f}, 5.f));
        // Has to be on again before the trigger checks that follow.
        p.queriesHitTriggers = true;

        shot.GetComponent<CircleCollider>()->SetTrigger(false);
        EXPECT_TRUE(seenAt({19.f, 4.f})) << "a solid one too";
        shot.GetComponent<CircleCollider>()->SetTrigger(true);
        // Takes the body away while the collider stays. Queries must go on finding the shape where
        // the body left it.
        shot.GetComponent<Rigidbody>()->SetEnabled(false);
        EXPECT_TRUE(seenAt({19.f, 4.f})) << "on a static body of its own once the body goes";
    }
}

// An enemy's claw: a trigger on a child of a moving dynamic body with a solid body of its own,
// sweeping at 0.1 per step past a solid ball, a trigger on a resting dynamic body, one on a
// kinematic body and a static sensor, each 0.55 from the claw's centre at touching. It meets
// each one on the step it reaches it, pushes nothing, and is dropped and met again when it is
// switched off and on mid-overlap.
TEST_F(PhysicsTest, ATriggerOnAMovingDynamicBodyMeetsEveryKindOfCollider) {
    Object& hunter = Body("hunter", {0.f, 0.f});
    // The hunter's solid circle reaches up to 0.25 and the others come down to 0.75, so only the
    // claw can touch them.
    hunter.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f});
    Object& claw = world.CreateObject("claw", &hunter);
    claw.SetLocalPosition({0.f, 1.f});
    auto& clawShape = claw.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.3f, .isTrigger = true});
    claw.AddComponent<ContactRecorder>(log);
    Object& ball = Body("ball", {3.f, 1.f});
    ball.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f});
    Object& spark = Body("spark", {6.f, 1.f});
    spark.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f, .isTrigger = true});
    Object& shot = Body("shot", {9.f, 1.f}, BodyType::Kinematic);
    shot.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f, .isTrigger = true});
    Object& zone = StaticBox("zone", {12.f, 1.f}, {0.5f, 0.5f}, true);
    // The other side of each meeting records too, so both orders of the names are expected in the
    // log.
    for (Object* o : {&ball, &spark, &shot, &zone}) o->AddComponent<ContactRecorder>(log);
    hunter.GetComponent<Rigidbody>()->SetVelocity({5.f, 0.f});

    // The claw's centre is then at 11.8. It has been touching the zone since step 115, when it
    // stood at 11.5, within 0.55 of the zone's centre at 12.
    Steps(118);
    clawShape.SetEnabled(false);
    Steps(2);
    // The counter is at 120, so the claw meets the zone again at step 121, although the overlap in
    // space never stopped.
    clawShape.SetEnabled(true);
    Steps(12);

    // The claw is the older side, so it hears each event first. Switched off after step 118, it
    // has that step's stay and then its exit.
    struct Meeting {
        const char* other;
        int enter, exit;
        bool switchedOff = false;
    };
    // The full sequence is built from the distances. For the ball at x = 3, contact needs the claw
    // within 0.55: it stands at 2.5 after step 25 and at 3.6 after step 36, which gives the enter
    // and the exit.
    std::vector<ContactEvent> expected;
    auto both = [&](int step, const char* kind, const char* other) {
        expected.push_back({step, kind, "claw", other});
        expected.push_back({step, kind, other, "claw"});
    };
    for (const Meeting& m : {Meeting{"ball", 25, 36}, Meeting{"spark", 55, 66}, Meeting{"shot", 85, 96},
                             Meeting{"zone", 115, 118, true}, Meeting{"zone", 121, 126}}) {
        both(m.enter, "enter", m.other);
        // An exit found by a step replaces that step's stay, so the ball's stays run from 26 to
        // 35. The switching off came after step 118 had already reported, so there the stay of the
        // exit step is counted too.
        for (int step = m.enter + 1; step < m.exit + (m.switchedOff ? 1 : 0); ++step) both(step, "stay", m.other);
        both(m.exit, "exit", m.other);
    }
    // Turns events into lines such as "25 enter claw ball", so a mismatch is printed as readable
    // text.
    auto lines = [](const std::vector<ContactEvent>& events) {
        std::vector<std::string> out;
        for (const ContactEvent& e : events) out.push_back(std::to_string(e.step) + " " + e.kind + " " + e.self + " " + e.other);
        return out;
    };
    EXPECT_EQ(lines(log.events), lines(expected));
    // 118 + 2 + 12 = 132 steps of 0.1 give 13.2, so no contact has slowed the hunter. Its height
    // is compared exactly, as nothing may push it sideways either.
    EXPECT_NEAR(hunter.position().x, 13.2f, 1e-3f);
    EXPECT_EQ(hunter.position().y, 0.f);
    EXPECT_EQ(ball.position().xy(), (Vec2{3.f, 1.f})) << "a trigger pushes nothing";
}

// A circle meets a box by the box's outline, at an edge and at a corner, whether the circle is
// a query or a trigger riding on a body, near the origin and far from it.
TEST(PhysicsOutlineTest, ACircleMeetsABoxByItsOutline) {
    // A place on the box, the way to go from there, and the gap left between the circle and the
    // outline. A gap of 0.01 either way decides between touching and not touching.
    struct Case {
        Vec2 local;  // the circle's centre in the box's frame, before the gap
        Vec2 out;    // the way out of the box there
        float gap;   // how far the circle's edge stays off the outline (negative: overlaps)
        bool touches;
    };
    // Length 1 along both axes together, like (0.6, 0.8) further down. The directions must have
    // unit length, or the gap would not be the true distance.
    const float diagonal = std::sqrt(0.5f);
    const std::vector<Case> cases = {
        {{0.f, 0.f}, {1.f, 0.f}, -1.5f, true},  // the centre inside
        {{1.f, 0.f}, {1.f, 0.f}, -0.01f, true},
        {{1.f, 0.f}, {1.f, 0.f}, 0.01f, false},
        {{0.3f, -0.5f}, {0.f, -1.f}, -0.01f, true},
        {{0.3f, -0.5f}, {0.f, -1.f}, 0.01f, false},
        {{1.f, 0.5f}, {diagonal, diagonal}, -0.01f, true},
        {{1.f, 0.5f}, {diagonal, diagonal}, 0.01f, false},
        {{-1.f, -0.5f}, {-0.6f, -0.8f}, -0.01f, true},
        {{-1.f, -0.5f}, {-0.6f, -0.8f}, 0.01f, false},
    };
    // At a corner the outline matters. With a gap of 0.01 the centre lies 0.41 along the diagonal,
    // only 0.29 beyond the corner on each axis. A test against the box merely widened by 0.4 would
    // call that touching, though the corner is farther away than the radius.
    const float radius = 0.4f;
    auto rotate = [](Vec2 v, float degrees) {
        const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
        return Vec2{v.x * c - v.y * s, v.x * s + v.y * c};
    };
    for (Vec2 base : {Vec2{0.f, 0.f}, Vec2{-250.f, 400.f}}) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            // One world per case, so a ring from an earlier case cannot be found by the query.
            World w;
            Physics& p = w.GetService<Physics>();
            ContactLog log;
            Object& box = w.CreateObject("box");
            box.SetPosition(base);
            box.SetRotationZ(30.f);
            box.AddComponent<BoxCollider>(BoxColliderDef{.size = {2.f, 1.f}});
            // The case is given in the box's own frame. It is turned by the same 30 degrees as the
            // box and then moved to where the box stands.
            const Vec2 at = base + rotate(c.local + c.out * (radius + c.gap), 30.f);
            Object& ring = w.CreateObject("ring");
            ring.SetPosition(at);
            ring.AddComponent<Rigidbody>(RigidbodyDef{.bodyType = BodyType::Kinematic});
            ring.AddComponent<CircleCollider>(CircleColliderDef{.radius = radius, .isTrigger = true});
            ring.AddComponent<ContactRecorder>(log);
            w.Step(Clock::kFixedDeltaTime);
            const std::string where = "case " + std::to_string(i) + " at " + std::to_string(base.x);
            // The simulation's answer comes from the trigger's enter, and the query's answer below
            // must be the same for the same circle.
            EXPECT_EQ(log.Of("enter").size(), c.touches ? 1u : 0u) << where;
            // Takes the ring out, since it lies exactly where the query looks and would be found
            // in every case.
            ring.SetActive(false);
            EXPECT_EQ(p.OverlapCircle(at, radius) != nullptr, c.touches) << where;
        }
    }
}

// Pairs report in the order of their creation ids, lower side first, however the bodies lie:
// here right to left against the order they were made in, with one side in several pairs, and
// again after a collider left and another came.
TEST_F(PhysicsTest, PairsReportInCreationOrderWhereverTheyLie) {
    // Zones record and balls do not, so each pair gives one event and the log shows the order of
    // the pairs alone.
    auto zone = [&](const std::string& name, Vec2 at) {
        Object& o = StaticBox(name, at, {1.f, 1.f}, true);
        o.AddComponent<ContactRecorder>(log);
        return &o;
    };
    auto ball = [&](const std::string& name, Vec2 at) {
        Object& o = Body(name, at, BodyType::Kinematic);
        o.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.2f});
        return &o;
    };
    Object* right = zone("right", {6.f, 0.f});
    zone("left", {0.f, 0.f});
    ball("c", {6.2f, 0.f});
    ball("a", {0.f, 0.f});
    ball("b", {5.8f, 0.f});
    Steps(1);
    // "right" was made before "left", so its pairs come first. Within them c comes before b,
    // because it is older, although it lies farther right.
    EXPECT_EQ(log.Of("enter"), (std::vector<ContactEvent>{{1, "enter", "right", "c"},
                                                          {1, "enter", "right", "b"},
                                                          {1, "enter", "left", "a"}}));
    // The zone leaves the simulation while d and e come in. For this step e overlaps nothing, as
    // "right" is off and "left" is far away.
    right->SetActive(false);
    ball("d", {0.1f, 0.f});
    Object* e = ball("e", {5.9f, 0.f});
    Steps(1);
    right->SetActive(true);
    // Moved onto the left zone by code, with no sync call: the step itself has to take up the new
    // place.
    e->SetPosition({-0.1f, 0.f});
    Steps(1);
    EXPECT_EQ(log.Of("stay"), (std::vector<ContactEvent>{{2, "stay", "left", "a"},
                                                         {3, "stay", "left", "a"},
                                                         {3, "stay", "left", "d"}}));
    const std::vector<ContactEvent> enters = log.Of("enter");
    // Three from step 1, one for d in step 2 and three in step 3. The exits caused by switching
    // the zone off are not part of this list.
    ASSERT_EQ(enters.size(), 7u);
    EXPECT_EQ(enters[3], (ContactEvent{2, "enter", "left", "d"}));
    EXPECT_EQ(std::vector<ContactEvent>(enters.begin() + 4, enters.end()),
              (std::vector<ContactEvent>{{3, "enter", "right", "c"}, {3, "enter", "right", "b"}, {3, "enter", "left", "e"}}))
        << "the zone made first comes first, though it joined the simulation again last";
}

TEST_F(PhysicsTest, ForcesAndImpulsesFollowTheMass) {
    Object& o = Body("o", {0.f, 0.f});
    o.AddComponent<CircleCollider>();
    auto* rb = o.GetComponent<Rigidbody>();
    rb->SetMass(2.f);
    Steps(1);
    // An impulse acts at once, with no step needed: 4 / 2 = 2 is added to the velocity.
    rb->AddForce({4.f, 0.f}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.f, 1e-5f);
    rb->SetVelocity({});
    // With a mass of 2 and a step of 0.02 s this is 100 / 2 * 0.02 = 1. The velocity was set to
    // zero before, so the impulse does not mix into the result.
    rb->AddForce({100.f, 0.f});  // for one step: dv = F / m * dt = 1
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f) << "a continuous force lasts one step";
}

// Builds and runs the whole scene from nothing and gives the final places in creation order. World
// and random generator are local, so two calls share no state, and the seed makes them draw the
// same numbers.
std::vector<Vec2> RunScene() {
    World world;
    RandomGenerator random(7);
    Object& walls = world.CreateObject("walls");
    for (auto [at, size] : {std::pair{Vec2{0.f, -6.f}, Vec2{12.f, 1.f}}, std::pair{Vec2{0.f, 6.f}, Vec2{12.f, 1.f}},
                            std::pair{Vec2{-6.f, 0.f}, Vec2{1.f, 12.f}}, std::pair{Vec2{6.f, 0.f}, Vec2{1.f, 12.f}}}) {
        Object& w = world.CreateObject("wall", &walls);
        w.SetPosition(at);
        w.AddComponent<BoxCollider>(BoxColliderDef{.size = size});
    }
    std::vector<Object*> balls;
    for (int i = 0; i < 30; ++i) {
        Object& b = world.CreateObject("ball");
        // Values in braces are evaluated from left to right, so x is always drawn before y. As
        // arguments of an ordinary call their order would be open, and the scene could differ
        // between builds.
        b.SetPosition({random.Range(-5.f, 5.f), random.Range(-5.f, 5.f)});
        // Bodies that never sleep keep moving and colliding for all 300 steps.
        auto& rb = b.AddComponent<Rigidbody>(RigidbodyDef{.sleepMode = SleepMode::NeverSleep});
        b.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.3f, .material = {0.2f, 0.8f}});
        rb.SetVelocity({random.Range(-8.f, 8.f), random.Range(-8.f, 8.f)});
        balls.push_back(&b);
    }
    world.StepFrames(300, Clock::kFixedDeltaTime);
    std::vector<Vec2> out;
    for (Object* b : balls) out.push_back(b->position().xy());
    return out;
}

TEST(PhysicsDeterminismTest, TheSameSceneSteppedTwiceEndsInTheSamePlaces) {
    std::vector<Vec2> first = RunScene();
    std::vector<Vec2> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << "ball " << i;  // bit for bit, not near
        // The walls' inner sides are at 5.5, so this leaves a margin of 0.3 for a ball's centre
        // and only catches one that got out through a side wall.
        EXPECT_LT(std::abs(first[i].x), 5.8f) << "kept inside the walls";
    }
}

// Balls thrown together against a wall once the world's beats started over pile up the same to
// the last bit whether or not other bodies came and went before, and keep their motion through it.
TEST(PhysicsRebuildTest, AfterARestartAPilePlaysTheSameWhateverTheWorldHeldBefore) {
    // Gives the final places of twelve balls after a world first held the given number of other
    // bodies. The number of steps is the same for any count, so only the history of the world
    // differs.
    auto pile = [](int bodiesBefore) {
        World world;
        world.GetService<Physics>();
        std::vector<Object*> gone;
        for (int i = 0; i < bodiesBefore; ++i) {
            Object& o = world.CreateObject("Gone");
            // Rows of seven, 0.3 apart with a radius of 0.2, so neighbours overlap and the solver
            // has contacts to work on before they go.
            o.SetPosition({static_cast<float>(i % 7) * 0.3f, static_cast<float>(i / 7) * 0.3f});
            o.AddComponent<Rigidbody>(RigidbodyDef{});
            o.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.2f});
            gone.push_back(&o);
        }
        world.StepFrames(10, Clock::kFixedDeltaTime);
        // Every second body goes first and the rest three steps later, so the removals do not
        // simply follow the order of creation.
        for (std::size_t i = 0; i < gone.size(); i += 2) world.Destroy(*gone[i]);
        world.StepFrames(3, Clock::kFixedDeltaTime);
        for (std::size_t i = 1; i < gone.size(); i += 2) world.Destroy(*gone[i]);
        world.StepFrames(3, Clock::kFixedDeltaTime);

        Object& wall = world.CreateObject("Wall");
        wall.AddComponent<BoxCollider>(BoxColliderDef{.size = {1.f, 10.f}});
        std::vector<Rigidbody*> balls;
        for (int i = 0; i < 12; ++i) {
            Object& o = world.CreateObject("Ball");
            // Four columns and three rows, 0.6 apart. With a diameter of 0.5 the balls start
            // without touching, and the pile forms only after the restart.
            o.SetPosition({2.f + static_cast<float>(i % 4) * 0.6f, -1.f + static_cast<float>(i / 4) * 0.6f});
            auto& body = o.AddComponent<Rigidbody>(RigidbodyDef{});
            o.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f});
            balls.push_back(&body);
        }
        world.StepFrames(2, Clock::kFixedDeltaTime);
        // Thrown at the wall, whose near side is at 0.5. Five steps bring the nearest ball from 2
        // to about 1.6, so it is still in flight when the beats are restarted.
        for (Rigidbody* b : balls) b->SetVelocity({-4.f, 0.3f});
        world.StepFrames(5, Clock::kFixedDeltaTime);
        const Vec2 before = balls.front()->velocity();
        // From here on the result may depend only on the bodies that exist now. Velocities have to
        // come through unchanged, which is compared exactly on the next line.
        world.RestartBeats();
        EXPECT_EQ(balls.front()->velocity(), before) << "the motion goes on through the restart";
        // Frames of 1/60 s do not line up with the fixed step of 0.02 s, so the outcome also
        // depends on the beats having started over at the same point in each run.
        world.StepFrames(120, 1.f / 60.f);
        std::vector<Vec2> at;
        for (Rigidbody* b : balls) at.push_back(b->object().position().xy());
        return at;
    };
    // The reference run, with no earlier bodies. The check below it makes sure that the balls
    // really moved, since piles left standing would be equal for no good reason.
    const std::vector<Vec2> fresh = pile(0);
    EXPECT_LT(fresh.front().x, 2.f) << "the balls moved";
    // 5 bodies do not fill one row of the grid, while 40 fill five rows and part of a sixth.
    for (int before : {5, 40}) {
        SCOPED_TRACE(before);
        // Compared without a tolerance: a difference in the last bit of one coordinate fails the
        // test.
        EXPECT_EQ(pile(before), fresh);
    }
}

}  // namespace
}  // namespace Duskreach::Engine
