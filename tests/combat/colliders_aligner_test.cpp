/*
 * Drives the aligner only through events on the hub beside it and reads the result twice, as the
 * aligner's stored rotation and as the turn of the child node it controls. An aim set by an
 * ability target takes precedence over enemy actions until the action is reported as performed.
 */
#include "combat/colliders_aligner.h"

#include "combat/enemy_action.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

class CollidersAlignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        hub = &entity.AddComponent<CombatEvents>();
        aligner = &entity.AddComponent<CollidersAligner>();
        aligner->rotatingColliders = &node;
        aligner->doNotAlign = false;
        aligner->alignWithCamera = true;
    }
    // The world comes first because the two references below are initialised from it in
    // declaration order.
    Engine::World world;
    Engine::Object& entity = world.CreateObject("Enemy");
    Engine::Object& node = world.CreateObject("Colliders", &entity);
    CombatEvents* hub = nullptr;
    CollidersAligner* aligner = nullptr;
};

TEST_F(CollidersAlignerTest, AimingAtAPointToTheRightTiltsForTheCameraAndTurnsAQuarterBack) {
    // A point to the right lies at 0 degrees; less the quarter turn that makes z -90. The 45 on x
    // is the camera tilt.
    hub->InvokeAbilityTargetAquiredEvent({5.f, 0.f, 0.f}, false);
    EXPECT_EQ(aligner->rotation(), (Engine::Vec3{45.f, 0.f, -90.f}));
    EXPECT_FLOAT_EQ(node.localRotationZ(), -90.f);
    world.Step(0.02f);
    EXPECT_EQ(aligner->rotation(), (Engine::Vec3{45.f, 0.f, -90.f})) << "without doNotAlign the aim stays";
}

TEST_F(CollidersAlignerTest, AnEnemyActionWaitsUntilTheTargetedActionIsPerformed) {
    hub->InvokeAbilityTargetAquiredEvent({0.f, 5.f, 0.f}, false);
    EXPECT_NEAR(aligner->rotation().z, 0.f, 1e-4f);
    // Taken up, this point would turn z to -90, so a z still at 0 proves the action was ignored.
    hub->OnEnemyAction.Invoke(Enemies::EnemyAction::PhaseSwitch, {5.f, 0.f, 0.f}, true);
    EXPECT_NEAR(aligner->rotation().z, 0.f, 1e-4f) << "a target is in force";
    // Clears the target and zeroes the whole rotation, tilt included, so the same action is
    // accepted next time.
    hub->InvokeEnemyActionPerformedEvent();
    EXPECT_EQ(aligner->rotation(), (Engine::Vec3{}));
    hub->OnEnemyAction.Invoke(Enemies::EnemyAction::PhaseSwitch, {5.f, 0.f, 0.f}, true);
    EXPECT_NEAR(aligner->rotation().z, -90.f, 1e-4f);
}

TEST_F(CollidersAlignerTest, WithDoNotAlignTheNodeEndsEveryFrameUnrotated) {
    aligner->doNotAlign = true;
    hub->OnEnemyAction.Invoke(Enemies::EnemyAction::PhaseSwitch, {5.f, 0.f, 0.f}, true);
    EXPECT_NEAR(aligner->rotation().z, -90.f, 1e-4f);
    // The aim is applied at once by the event; it is the frame step that returns it to zero.
    world.Step(0.02f);
    EXPECT_EQ(aligner->rotation(), (Engine::Vec3{}));
    EXPECT_FLOAT_EQ(node.localRotationZ(), 0.f);
}

}  // namespace
}  // namespace Duskreach::Combat
