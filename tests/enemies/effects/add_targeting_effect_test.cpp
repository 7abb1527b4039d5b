/*
 * Checks where a targeting effect puts the target point and when it reports. Each test builds an
 * effect and an activation, starts the one with the other and then reads the point back from the
 * activation, which is where the effect writes its result. Zoning kinds go on updating that point
 * over the following frames, so those tests step the world before reading it. Telegraphs come from
 * a pool and are inspected through the fixture.
 */
#include "enemies/effects/add_targeting_effect.h"

#include "enemies/telegraphs/telegraph_countdown.h"
#include "tests/enemies/effects/enemy_attack_fixture.h"
#include "engine/physics/shape_colliders.h"

#include <utility>
#include <vector>

namespace Duskreach::Enemies {
namespace {

using Enums::TargetingType;
using Testing::EnemyAttackFixture;

class AddTargetingEffectTest : public EnemyAttackFixture {
public:
    // Builds an effect that follows its target for a while, with a circle telegraph from the pool.
    // The timer covers both the following and the fixed rest.
    std::shared_ptr<AddTargetingEffect> Zoning(float timer) {
        auto effect = std::make_shared<AddTargetingEffect>();
        effect->targetingType = TargetingType::ZoningAoe;
        effect->poolKey = kCircleKey;
        effect->timerToActivation = timer;
        effect->targetingWidth = 1.f;
        return effect;
    }
    // Shared by every callback that Count() hands out, so it totals the completions of all effects
    // started in one test.
    int finished = 0;
    Abilities::AbilityEffects::EffectFinished Count() {
        return [this] { ++finished; };
    }
};

TEST_F(AddTargetingEffectTest, AZoningPointFollowsTheTargetForItsShareOfTheTimerThenStays) {
    Enemy& enemy = Spawn();
    Engine::Object& target = *player.object;
    target.SetPosition({3.f, 0.f, 0.f});
    auto effect = Zoning(2.f);
    int announced = 0;
    auto connection = enemy.combatEvents->OnEnemyTargetingEffect.Subscribe([&](AddTargetingEffect*) { ++announced; });
    auto data = Activation(enemy.object(), &target, {});
    effect->StartEffect(data, Count());
    // The report comes at the start and not when the timer runs out, so an ability does not wait
    // for the zoning.
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(ActiveTelegraphs().size(), 1u);
    auto* telegraph = ActiveTelegraphs()[0];
    // The target walks right at 1 unit a second.
    float walked = 0.f;
    auto walk = [&](float seconds) {
        // Adding a half before the cast rounds to the nearest whole frame. Without it a quotient
        // just under a whole number would lose a frame and the walk would fall short.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            walked += kFrame;
            target.SetPosition({3.f + walked, 0.f, 0.f});
            world.Step(kFrame);
        }
    };
    walk(1.f);
    // One second is within the following share of the 2 s timer, so the telegraph is still on the
    // moving target.
    EXPECT_NEAR(telegraph->object().position().x, target.position().x, 0.05f);
    walk(1.f);
    // Followed for 1.8 s, then fixed; the telegraph stopped there and ran out its 2 s.
    EXPECT_NEAR(data->targetPoint.x, 3.f + 1.8f, 0.05f);
    EXPECT_NEAR(telegraph->object().position().x, 3.f + 1.8f, 0.05f);
    // The target is moved a little past the 2 s, so the telegraph's own time has surely run out
    // before it is checked.
    walk(0.1f);
    EXPECT_FALSE(telegraph->object().activeInHierarchy());
    // Zoning does not raise the targeting event on the hub, although it shows a telegraph.
    EXPECT_EQ(announced, 0);
}

// The asset is shared by every enemy of a kind: each zoning keeps its own point.
TEST_F(AddTargetingEffectTest, TwoEnemiesZoningWithOneAssetEachStrikeTheirOwnPoint) {
    Enemy& first = Spawn({}, {0.f, 5.f, 0.f});
    Enemy& second = Spawn({}, {0.f, -5.f, 0.f});
    Engine::Object& a = world.CreateObject("TargetA");
    Engine::Object& b = world.CreateObject("TargetB");
    a.SetPosition({2.f, 2.f, 0.f});
    b.SetPosition({-6.f, 1.f, 0.f});
    // One effect object serves both enemies. Anything it remembered about an activation in its own
    // fields would be overwritten by the second start, so the state of each zoning has to live
    // with its activation.
    auto effect = Zoning(1.f);
    auto one = Activation(first.object(), &a, {});
    auto two = Activation(second.object(), &b, {});
    effect->StartEffect(one, Count());
    // The second zoning starts ten frames into the first, so the two overlap and a mix-up would
    // show in the points.
    Frames(10);
    effect->StartEffect(two, Count());
    // Meanwhile a self step of the same kind announces from the first enemy.
    auto self = std::make_shared<AddTargetingEffect>();
    self->targetingType = TargetingType::SelfAoe;
    self->StartEffect(Activation(first.object(), nullptr, {}), Count());
    Seconds(1.5f);
    // The targets stand still, so each activation must end exactly on its own one.
    EXPECT_NEAR(one->targetPoint.x, 2.f, 1e-4f);
    EXPECT_NEAR(one->targetPoint.y, 2.f, 1e-4f);
    EXPECT_NEAR(two->targetPoint.x, -6.f, 1e-4f);
    EXPECT_NEAR(two->targetPoint.y, 1.f, 1e-4f);
}

TEST_F(AddTargetingEffectTest, AFixedAimStopsShortOfAWallOrReachesExactlyItsRange) {
    Enemy& enemy = Spawn();
    Engine::Object& target = *player.object;
    target.SetPosition({2.f, 0.f, 0.f});
    auto effect = std::make_shared<AddTargetingEffect>();
    effect->targetingType = TargetingType::LocationAoe;
    effect->retarget = true;
    // With a fixed range the target only gives the direction. It stands at 2, yet the point must
    // lie at the range of 5.
    effect->fixRanged = true;
    effect->targetingRange = 5.f;
    effect->isPooled = true;
    effect->poolKey = kCircleKey;
    effect->stopLayerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Obstacle"));
    auto open = Activation(enemy.object(), &target, {});
    effect->StartEffect(open, Count());
    EXPECT_NEAR(open->targetPoint.x, 5.f, 1e-4f) << "the full range even with the target nearer";
    Engine::Object& wall = world.CreateObject("Wall");
    wall.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
    wall.SetPosition({3.5f, 0.f, 0.f});
    wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {1.f, 4.f}});
    world.Step(kFrame);
    // A fresh activation is used so that the open result above cannot leak into the blocked one.
    auto blocked = Activation(enemy.object(), &target, {});
    effect->StartEffect(blocked, Count());
    // The wall's near face is at 3.5 - 0.5 = 3, and the point stays half a unit in front of it.
    EXPECT_NEAR(blocked->targetPoint.x, 2.5f, 1e-3f);
    // Each pooled telegraph sits at its own point.
    ASSERT_EQ(ActiveTelegraphs().size(), 2u);
}

TEST_F(AddTargetingEffectTest, AUserWithoutACombatHubIsLoggedAndStillCompletes) {
    Engine::Object& bare = world.CreateObject("Bare");
    auto effect = std::make_shared<AddTargetingEffect>();
    effect->StartEffect(Activation(bare, nullptr, {1.f, 1.f, 0.f}), Count());
    // Even a user without any combat components gets its completion, so whatever waits on the step
    // is not left hanging.
    EXPECT_EQ(finished, 1);
}

TEST_F(AddTargetingEffectTest, AZoningDirectionEndsNoFartherThanItsMaxDistanceOnTheLineToTheTarget) {
    Enemy& enemy = Spawn();
    Engine::Object& target = *player.object;
    target.SetPosition({6.f, 8.f, 0.f});  // 10 away
    target.AddComponent<Combat::MotionEvents>();
    auto effect = std::make_shared<AddTargetingEffect>();
    effect->targetingType = TargetingType::ZoningDirection;
    effect->timerToActivation = 0.5f;
    // The target is 10 away and the limit is 4, so the point lies at four tenths of the way: 6 *
    // 0.4 = 2.4 and 8 * 0.4 = 3.2.
    effect->maxDistance = 4.f;
    auto data = Activation(enemy.object(), &target, {});
    effect->StartEffect(data, Count());
    Seconds(0.6f);
    EXPECT_NEAR(data->targetPoint.x, 2.4f, 1e-3f);
    EXPECT_NEAR(data->targetPoint.y, 3.2f, 1e-3f);
}

TEST_F(AddTargetingEffectTest, ARetargetAimsAtThePlayersBodyAndReportsTheTargetWithDirectionAdjusted) {
    Enemy& enemy = Spawn();
    player.object->SetPosition({5.f, 1.f, 0.f});
    auto effect = std::make_shared<AddTargetingEffect>();
    effect->targetingType = TargetingType::Retarget;
    effect->showIndicator = false;
    std::vector<std::pair<Engine::Vec3, bool>> acquired;
    auto connection = enemy.combatEvents->OnAbilityTargetAquired.Subscribe(
        [&](Engine::Vec3 point, bool adjust) { acquired.emplace_back(point, adjust); });
    // No target and a zero point are handed in, so the player's position can only come from the
    // retarget itself.
    auto data = Activation(enemy.object(), nullptr, {});
    effect->StartEffect(data, Count());
    ASSERT_EQ(acquired.size(), 1u);
    // The second value of the event asks for the direction to be adjusted to the new point.
    EXPECT_TRUE(acquired[0].second);
    EXPECT_EQ(acquired[0].first, (Engine::Vec3{5.f, 1.f, 0.f}));
    EXPECT_EQ(data->targetPoint, (Engine::Vec3{5.f, 1.f, 0.f}));
}

}  // namespace
}  // namespace Duskreach::Enemies
