/*
 * Checks that the blink trail step hangs a trail on the user for a set time and then removes it,
 * and that an unknown template address does not stop the step from completing. Both tests build
 * the step through the factory and count the trails among the user's children.
 */
#include "abilities/effects/add_blink_trail_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "abilities/visuals/visual_prefabs.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/render/trail_renderer.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

constexpr float kFrame = 0.05f;

// Looks at direct children only, so a trail nested deeper would not be counted.
int Trails(Engine::Object& user) {
    int n = 0;
    for (Engine::Object* child : user.children())
        if (child->GetComponent<Engine::TrailRenderer>()) ++n;
    return n;
}

std::shared_ptr<AbilityEffect> TrailStep(const char* address) {
    return AbilityFactory::ReadAbilityEffect(
        Engine::Json{{"type", "AddBlinkTrailEffect"}, {"blinkTrailPrefab", address}, {"duration", 0.4}});
}

TEST(AddBlinkTrailEffectTest, TheShippedTrailRidesOnTheUserForItsDurationThenGoes) {
    Visuals::VisualPrefabs::Register();
    Engine::World world;
    Engine::Object& user = world.CreateObject("User");
    world.Step(kFrame);
    int finished = 0;
    // The step is a temporary that the test does not hold on to, and the callback is expected
    // before any frame runs, while the trail is still alive.
    TrailStep("Trails/ArcaneTrail")->StartEffect(std::make_shared<AbilityData>(&user), [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Trails(user), 1);
    world.StepFrames(6, kFrame);
    EXPECT_EQ(Trails(user), 1) << "still there at 0.3 s";
    // Nine frames of 0.05 s in total make 0.45 s, just past the duration of 0.4 s.
    world.StepFrames(3, kFrame);
    EXPECT_EQ(Trails(user), 0) << "gone after 0.4 s";
}

TEST(AddBlinkTrailEffectTest, AMissingTemplateIsLoggedAndTheStepStillCompletes) {
    Engine::World world;
    Engine::Object& user = world.CreateObject("User");
    // Must exist before the step starts, since the message is expected during that call.
    Testing::LogCapture log;
    int finished = 0;
    TrailStep("Trails/Nowhere")->StartEffect(std::make_shared<AbilityData>(&user), [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Trails(user), 0);
    EXPECT_TRUE(log.Contains("Trails/Nowhere"));
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
