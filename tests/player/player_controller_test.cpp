/*
 * Checks how the controller turns speed changes, stick input and crowd control into movement.
 * Tests raise events on the rig's hubs or call MovementInput directly, then read the controller's
 * speed or what it announced in return. The fixture counts resets and idles and records motion
 * directions, so a test that cares about one step clears these first. Timed effects end only when
 * the rig steps frames.
 */
#include "player/player_controller.h"

#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings_type.h"
#include "foundation/shared/utils.h"
#include "player_rig.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Player {
namespace {

using Testing::PlayerRig;

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        // The base speed and the current speed start out equal, so the expected speeds below are
        // plain fractions of 5.
        rig.controller().baseMoveSpeed = 5.f;
        rig.controller().moveSpeed = 5.f;
        listening += rig.motion().OnMoveSpeedReset.Subscribe([this] { ++resets; });
        listening += rig.motion().OnIdle.Subscribe([this] { ++idles; });
        listening += rig.motion().OnVelocityMotion.Subscribe([this](Engine::Vec2 d, float) { motions.push_back(d); });
    }
    PlayerController& controller() { return rig.controller(); }

    PlayerRig rig;
    int resets = 0;
    int idles = 0;
    std::vector<Engine::Vec2> motions;
    Engine::Connections listening;
};

TEST_F(ControllerTest, SpeedChangesAddUpAndASlowNeverStopsThePlayer) {
    // Two slows of 0.6 add up to -1.2, which would give a negative speed. The floor of 0.1 % of
    // the base applies instead: 5 * 0.001 = 0.005.
    rig.motion().InvokeMoveSpeedChangedEvent(-0.6f, 1.f);
    rig.motion().InvokeMoveSpeedChangedEvent(-0.6f, 2.f);
    EXPECT_NEAR(controller().GetMoveSpeed(), 0.005f, 1e-5f) << "0.1 % of the base";
    // After 1.1 s only the two-second slow is left: 5 * (1 - 0.6) = 2. One more second ends that
    // as well.
    rig.Seconds(1.1f);
    EXPECT_NEAR(controller().GetMoveSpeed(), 2.f, 1e-4f) << "the first slow ended by itself";
    rig.Seconds(1.f);
    EXPECT_NEAR(controller().GetMoveSpeed(), 5.f, 1e-4f);
}

TEST_F(ControllerTest, ChangesThatCancelOutGiveTheBaseSpeedAndAReset) {
    rig.motion().InvokeMoveSpeedChangedEvent(0.2f, 1.f);
    // Cleared after the first change, so the count covers only the change that brings the sum back
    // to 0.
    resets = 0;
    rig.motion().InvokeMoveSpeedChangedEvent(-0.2f, 1.f);
    EXPECT_FLOAT_EQ(controller().GetMoveSpeed(), 5.f);
    EXPECT_EQ(resets, 1);
}

TEST_F(ControllerTest, ACleanseWhileSlowedAlsoEndsTheSpeedUps) {
    rig.motion().InvokeMoveSpeedChangedEvent(0.3f, 5.f);
    // With only +0.3 active the player is not slowed, and the cleanse must leave the speed-up
    // alone.
    rig.hub().InvokeConditionsCleansedEvent(false, Combat::ConditionType::Slow);
    EXPECT_EQ(controller().ActiveSpeedModifiers(), 1u) << "not slowed: nothing to cleanse";
    // Now 0.3 - 0.5 = -0.2, a net slow, so the cleanse removes both entries and not just the
    // negative one.
    rig.motion().InvokeMoveSpeedChangedEvent(-0.5f, 5.f);
    rig.hub().InvokeConditionsCleansedEvent(false, Combat::ConditionType::Slow);
    EXPECT_EQ(controller().ActiveSpeedModifiers(), 0u);
    EXPECT_FLOAT_EQ(controller().GetMoveSpeed(), 5.f);
    // Runs past the five seconds both entries had, so a late expiry that subtracted its share
    // again would show as a wrong speed.
    rig.Seconds(5.1f);
    EXPECT_FLOAT_EQ(controller().GetMoveSpeed(), 5.f) << "the cleansed entries' timers change nothing";
}

TEST_F(ControllerTest, AShortStickIsNoMovementAndKeepsTheLastDirection) {
    struct Case {
        Engine::Vec2 input;
        bool moves;
    };
    // The limit lies at 0.1: a stick of exactly that length is still no movement, while 0.11
    // moves.
    for (const Case& c : std::vector<Case>{{{0.1f, 0.f}, false}, {{0.f, 0.05f}, false}, {{0.f, 0.f}, false}, {{0.f, 0.11f}, true}}) {
        // A full push to the left gives each case a known last direction to keep; the records are
        // cleared afterwards so they hold the tested input alone.
        controller().MovementInput(Engine::Vec2{-1.f, 0.f});
        motions.clear();
        idles = 0;
        controller().MovementInput(c.input);
        EXPECT_EQ(controller().isMoving, c.moves) << c.input.x << "," << c.input.y;
        EXPECT_EQ(motions.size(), c.moves ? 1u : 0u);
        EXPECT_EQ(idles, c.moves ? 0 : 1);
        if (!c.moves) { EXPECT_EQ(controller().GetLastDirection(), (Engine::Vec2{-1.f, 0.f})); }
    }
}

TEST_F(ControllerTest, TheJoystickSnapsToEightDirectionsOnlyWithCardinalMovement) {
    // This points about 18 degrees above the horizontal, which is none of the eight directions, so
    // a snap has to change it.
    const Engine::Vec2 input{0.9f, 0.3f};
    controller().MovementInput(input);
    ASSERT_EQ(motions.size(), 1u);
    EXPECT_EQ(motions.back(), input);
    Foundation::GameStaticEvents::InvokeSettingsToggledEvent(Foundation::SettingsType::CardinalMovement, true);
    controller().MovementInput(input);
    EXPECT_EQ(motions.back(), Foundation::Utils::SnapVectorToCardinal(input));
    EXPECT_NE(motions.back(), input);

    // The stick of a gamepad is read as it is.
    Engine::ScriptedInputDevice pad(rig.world.GetService<Engine::InputService>(), Engine::DeviceKind::Gamepad);
    pad.Set("leftStick", input);
    rig.Frames(2);
    // The length is the root of 0.9, about 0.949, so the expected motion is about (0.949, 0.316).
    // The direction is kept although CardinalMovement is still on; only the length becomes 1.
    const float length = input.Magnitude();
    EXPECT_NEAR(motions.back().x, input.x / length, 1e-4f);
    EXPECT_NEAR(motions.back().y, input.y / length, 1e-4f);
}

TEST_F(ControllerTest, NoDodgeWhileHeldByCrowdControl) {
    // Cost and cooldown are 0, and the dodge is checked as possible first, so the stun is what
    // makes the second check fail to dodge.
    controller().DodgeAbility = Testing::MakeAbility(0.f, 0.f, std::make_shared<Testing::CountingEffect>());
    EXPECT_TRUE(controller().CanDodge());
    rig.cc().StunCharacter(0.5f);
    EXPECT_FALSE(controller().CanDodge());
    EXPECT_TRUE(controller().UnableToAct());
}

}  // namespace
}  // namespace Duskreach::Player
