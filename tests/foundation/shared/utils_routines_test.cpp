/*
 * Runs the routine that keeps nudging a body along z and checks its two ways of ending: being
 * killed through its handle, and the destruction of the body it works on.
 */
#include "foundation/shared/utils.h"

#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

TEST(UtilsRoutinesTest, PreventSleepModeJigglesAlongZUntilKilled) {
    Engine::World world;
    Engine::Object& body = world.CreateObject("body");
    body.SetPosition({1.f, 2.f, 0.f});
    Engine::RoutineHandle h = Engine::Routines::Start(Utils::PreventSleepMode(body), {.segment = Engine::RoutineSegment::Frame});
    EXPECT_FLOAT_EQ(body.position().z, 0.001f) << "the first step runs at start";
    // The nudge alternates: one step adds 0.001 and the next takes it away, so the body does not
    // drift over time.
    world.Step(0.02f);
    EXPECT_NEAR(body.position().z, 0.f, 1e-7f);
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(body.position().z, 0.001f);
    EXPECT_FLOAT_EQ(body.position().x, 1.f);
    // Killing stops the routine where it is; the last nudge is not undone.
    h.Kill();
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(body.position().z, 0.001f);

    Engine::RoutineHandle orphan = Engine::Routines::Start(Utils::PreventSleepMode(body));
    // The routine works on a body it does not own, so it has to notice the destruction and finish
    // by itself; nobody kills it here.
    world.Destroy(body);
    world.StepFrames(2, 0.02f);
    EXPECT_FALSE(orphan.alive()) << "ends once its node is gone";
}

}  // namespace
}  // namespace Duskreach::Foundation
