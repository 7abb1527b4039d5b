/*
 * Drives the targeting strategies through the static input events and checks when an aim starts,
 * where it lands and how it ends. Aim starts a strategy with a fresh AbilityData and a callback
 * that counts in finished; a test then sends drag, release or cancel events and steps the world.
 * The strategy writes its result into the AbilityData before the callback matters to the test.
 * Without a drag, a release counts as a tap and aims from what the player double reports, such as
 * its closest target or last movement.
 */
#include "abilities/targeting/aimed_targeting.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/cone_targeted.h"
#include "abilities/targeting/direction_spread_targeted.h"
#include "abilities/targeting/direction_targeted.h"
#include "abilities/targeting/location_aoe_targeted.h"
#include "abilities/targeting/self_aoe_targeted.h"
#include "engine/core/world.h"
#include "support/ability_player_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Duskreach::Abilities::Targeting {
namespace {

using Foundation::GameStaticEvents;
using Player::SkillAction;

class AimedTargetingTest : public ::testing::Test {
protected:
    AimedTargetingTest() {
        Engine::Object& o = world.CreateObject("player");
        o.SetTag("Player");
        // Away from the origin, so a target point that leaves out the player's position gives a
        // wrong result.
        o.SetPosition({2.f, 1.f, 0.f});
        player = &o.AddComponent<Testing::AbilityPlayerDouble>();
        // Keeps the clock time of the starts, so tests can check both how many there were and when
        // they came.
        listening += GameStaticEvents::OnStartAbilityTargeting.Subscribe([this](SkillAction) {
            startedAt.push_back(world.clock().time);
        });
    }

    // Starts an aim; returns the context, and counts the strategy's callbacks.
    std::shared_ptr<AbilityData> Aim(const std::shared_ptr<AimedTargeting>& strategy) {
        auto data = std::make_shared<AbilityData>(&player->object());
        strategy->StartTargeting(data, SkillAction::A, [this] { ++finished; });
        return data;
    }
    void Release() { GameStaticEvents::InvokeAbilityRealeasedEvent(SkillAction::A); }
    Engine::Vec3 P() const { return player->object().position(); }

    Engine::World world;
    Testing::AbilityPlayerDouble* player = nullptr;
    std::vector<double> startedAt;
    int finished = 0;
    Engine::Connections listening;
};

TEST_F(AimedTargetingTest, ADragStartsTheAimFromASquaredLengthOf004OnceAnAim) {
    struct Case {
        const char* name;
        Engine::Vec2 drag;
        size_t starts;
    };
    // (0.12, 0.16) squares to 0.04 exactly in floats; no single component does.
    const Case cases[] = {{"0.0399", {std::sqrt(0.0399f), 0.f}, 0}, {"0.04", {0.12f, 0.16f}, 1}};
    // Makes sure the sum is exact in floats; a rounding error would put the second case on one
    // side of the limit and no longer on it.
    ASSERT_EQ(cases[1].drag.SqrMagnitude(), AimedTargeting::kDragStart);
    for (const Case& c : cases) {
        startedAt.clear();
        auto strategy = std::make_shared<DirectionTargeted>();
        Aim(strategy);
        GameStaticEvents::InvokeAbilityDragEvent(c.drag);
        world.StepFrames(5, 0.02f);
        // The same drag again must not raise a second start within one aim.
        GameStaticEvents::InvokeAbilityDragEvent(c.drag);
        world.StepFrames(5, 0.02f);
        EXPECT_EQ(startedAt.size(), c.starts) << c.name;
        EXPECT_EQ(strategy->isDragging, c.starts == 1) << c.name;
        Release();
        world.StepFrames(2, 0.02f);
    }
    // Both aims finish on release, including the one whose drag was too short to start.
    EXPECT_EQ(finished, 2);
}

TEST_F(AimedTargetingTest, SelfAoeStartsItsAimAfterAHoldOf04Seconds) {
    // Two frame lengths show that the hold is measured in time and not in frames: 0.4 s is 8
    // frames at 0.05 s and 24 at 1/60 s.
    for (const float dt : {0.05f, 1.f / 60.f}) {
        startedAt.clear();
        finished = 0;
        auto area = std::make_shared<SelfAoeTargeted>();
        world.Step(dt);
        Aim(area);
        world.StepFrames(static_cast<int>(std::lround(0.2f / dt)), dt);
        Release();
        // Waits on after the early release at 0.2 s. With 0.05 s frames this reaches 0.7 s, so a
        // hold timer that had kept running would show up as a start.
        world.StepFrames(10, dt);
        EXPECT_TRUE(startedAt.empty()) << dt;
        EXPECT_EQ(finished, 1);

        const double start = world.clock().time;
        Aim(area);
        world.StepFrames(static_cast<int>(std::lround(0.5f / dt)), dt);
        ASSERT_EQ(startedAt.size(), 1u) << dt;
        // Within half a frame means the start falls on the very frame that reaches 0.4 s. The aim
        // then stays open until the release, so finished is still 1 below.
        EXPECT_NEAR(startedAt[0] - start, 0.4, dt / 2) << dt;
        EXPECT_EQ(finished, 1);
        Release();
        world.Step(dt);
        EXPECT_EQ(finished, 2);
    }
}

TEST_F(AimedTargetingTest, DraggedAimsTable) {
    const float r = 4.f;
    struct Case {
        const char* name;
        std::shared_ptr<AimedTargeting> strategy;
        Engine::Vec2 drag;
        Engine::Vec3 offset;  // from the player, z absolute
    };
    auto aligned = std::make_shared<DirectionTargeted>();
    aligned->alignWithCamera = true;
    const float e = AimedTargeting::kEllipse;
    std::vector<Case> cases{
        {"direction up", std::make_shared<DirectionTargeted>(), {0.f, 0.5f}, {0.f, r, 0.f}},
        {"direction up, aligned", aligned, {0.f, 0.5f}, {0.f, e * r, 0.f}},
        {"cone half right", std::make_shared<ConeTargeted>(), {0.5f, 0.f}, {r / 2, 0.f, 0.f}},
        {"area up", std::make_shared<LocationAoeTargeted>(), {0.f, 1.f}, {0.f, e * r, 0.f}},
        {"spread right", std::make_shared<DirectionSpreadTargeted>(), {0.3f, 0.f}, {r, 0.f, 0.f}},
    };
    // A z other than 0 shows which strategies keep the player's depth and which put their target
    // on z = 0.
    player->object().SetPosition({2.f, 1.f, 3.f});
    for (Case& c : cases) {
        c.strategy->targetingRange = r;
        auto data = Aim(c.strategy);
        GameStaticEvents::InvokeAbilityDragEvent(c.drag);
        world.Step(0.02f);
        Release();
        world.Step(0.02f);
        // Cone and area cases are recognised by how their names begin, so a new row needs a
        // fitting name.
        const bool flat = std::string(c.name).rfind("cone", 0) == 0 || std::string(c.name).rfind("area", 0) == 0;
        const Engine::Vec3 want{2.f + c.offset.x, 1.f + c.offset.y, flat ? 0.f : 3.f};
        EXPECT_NEAR(data->targetPoint.x, want.x, 1e-5f) << c.name;
        EXPECT_NEAR(data->targetPoint.y, want.y, 1e-5f) << c.name;
        EXPECT_NEAR(data->targetPoint.z, want.z, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(data->abilityRange, r) << c.name;
    }
}

TEST_F(AimedTargetingTest, TapsAimAtTheClosestTarget) {
    const float r = 2.f;
    // The offset has the unit direction (0.6, 0.8), which gives the factors used below. It lies
    // beyond the search range of 3, so these results rest on the double reporting it whatever
    // range is asked for.
    player->closest = P() + Engine::Vec3(6.f, 8.f, 0.f);  // 10 away, up and to the right
    auto direction = std::make_shared<DirectionTargeted>();
    direction->targetingRange = r;
    auto data = Aim(direction);
    Release();
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(player->lastSearchRange, 1.5f * r);
    EXPECT_NEAR(data->targetPoint.x, P().x + 0.6f * r, 1e-5f);
    EXPECT_NEAR(data->targetPoint.y, P().y + 0.8f * r, 1e-5f);

    // The cone aims at most the range away, its vertical part within the view's ellipse.
    auto cone = std::make_shared<ConeTargeted>();
    cone->targetingRange = r;
    data = Aim(cone);
    Release();
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(player->lastSearchRange, 1.f + r);
    EXPECT_NEAR(data->targetPoint.x, P().x + 0.6f * r, 1e-5f);
    // Unlimited, the vertical part would be 0.8 * 2 = 1.6; the ellipse limits it while the
    // horizontal part stays at 1.2.
    EXPECT_NEAR(data->targetPoint.y, P().y + AimedTargeting::kEllipse * r, 1e-5f);
    EXPECT_FLOAT_EQ(data->targetPoint.z, 0.f);

    // A spread aims at the closest position itself.
    auto spread = std::make_shared<DirectionSpreadTargeted>();
    spread->targetingRange = r;
    spread->numberOfInstances = 3;
    data = Aim(spread);
    Release();
    world.Step(0.02f);
    // The point is 10 away although the range is 2, so a spread neither shortens nor normalises
    // it.
    EXPECT_EQ(data->targetPoint, *player->closest);
    EXPECT_EQ(data->numberOfInstances, 3);
}

TEST_F(AimedTargetingTest, SelfAoeLandsOneStepAlongTheLastMovement) {
    player->last = {0.f, -1.f};
    auto area = std::make_shared<SelfAoeTargeted>();
    auto data = Aim(area);
    Release();
    world.Step(0.02f);
    // From (2, 1), one unit along (0, -1) ends at (2, 0).
    EXPECT_EQ(data->targetPoint, (Engine::Vec3{2.f, 0.f, 0.f}));
}

TEST_F(AimedTargetingTest, ACancelledAimEndsAtTheNextFrameWithAResult) {
    auto strategy = std::make_shared<DirectionTargeted>();
    auto data = Aim(strategy);
    world.Step(0.02f);
    GameStaticEvents::InvokeAbilityCancelledEvent(SkillAction::A);
    // The cancel event does not call back by itself; the aim ends in the next step, and even then
    // the range is filled in.
    EXPECT_EQ(finished, 0);
    world.Step(0.02f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(data->IsCancelled());
    EXPECT_FLOAT_EQ(data->abilityRange, strategy->targetingRange);
    EXPECT_FALSE(strategy->aiming());
}

TEST_F(AimedTargetingTest, ADestroyedStrategyStopsListeningAndNeverCallsBack) {
    auto strategy = std::make_shared<DirectionTargeted>();
    Aim(strategy);
    // Drops the test's own reference in the middle of an aim. The strategy is destroyed here only
    // because neither the aim nor the event subscriptions own it.
    strategy.reset();
    Release();
    world.StepFrames(3, 0.02f);
    EXPECT_EQ(finished, 0);
    // Holds only while nothing else listens to this static event, so a leftover subscription shows
    // up here.
    EXPECT_TRUE(GameStaticEvents::OnAbilityDrag.empty());
}

TEST_F(AimedTargetingTest, ASpreadCloneDropsTheSquashAndTheRangeRing) {
    DirectionSpreadTargeted asset;
    asset.alignWithCamera = true;
    asset.rangeRequired = true;
    asset.targetingRange = 5.f;
    asset.numberOfInstances = 3;
    asset.stepAngleSpread = 10.f;
    // Clone returns a more general pointer, so the cast is needed to reach the spread's own
    // fields.
    auto clone = std::static_pointer_cast<DirectionSpreadTargeted>(asset.Clone());
    EXPECT_FALSE(clone->alignWithCamera);
    EXPECT_FALSE(clone->rangeRequired);
    EXPECT_FLOAT_EQ(clone->targetingRange, 5.f);
    EXPECT_EQ(clone->numberOfInstances, 3);
    // Adds two instances and widens the step from 10 to 15 degrees on the clone; the asset must
    // keep its 3 instances.
    clone->AddInstances(2, 5.f);
    EXPECT_EQ(asset.numberOfInstances, 3);
    EXPECT_FLOAT_EQ(clone->stepAngleSpread, 15.f);
}

}  // namespace
}  // namespace Duskreach::Abilities::Targeting
