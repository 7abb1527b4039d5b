/*
 * Puts stuns, freezes, roots, knock-backs, slows and speed changes on a player rig and checks what
 * they do to its input, its movement and the events it sends. The fixture records each
 * OnCrowdControlApplied event as a type, a duration and an on/off flag, so a test can compare
 * whole sequences. Tests apply a condition directly on rig.cc() or through the hub, step time with
 * Frames or Seconds, then read the state. Two of them clear the records after their setup, so that
 * only the endings are compared.
 */
#include "player/character_crowd_control_states.h"

#include "foundation/shared/game_static_events.h"
#include "player_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace Duskreach::Player {
namespace {

using Combat::ConditionType;
using Testing::PlayerRig;
using Record = std::tuple<ConditionType, float, bool>;

class CrowdControlTest : public ::testing::Test {
protected:
    CrowdControlTest() {
        listening += rig.events().OnCrowdControlApplied.Subscribe(
            [this](ConditionType type, float duration, bool on) { records.emplace_back(type, duration, on); });
    }
    bool InputOn() { return !rig.controller().IsPlayerInputDisabled(); }

    PlayerRig rig;
    std::vector<Record> records;
    // Declared last, so it is destroyed first, before the records its callback writes to and the
    // rig it listens on.
    Engine::Connections listening;
};

TEST_F(CrowdControlTest, ASecondStunReplacesTheFirst) {
    rig.cc().StunCharacter(2.f);
    EXPECT_FALSE(InputOn());
    EXPECT_FALSE(rig.cc().CanAct());
    rig.Seconds(1.f);
    // The first stun would run to 2 s; this one, given at 1 s, runs to 1.5 s. The checks stand on
    // either side of that end, at 1.45 s and 1.55 s.
    rig.cc().StunCharacter(0.5f);
    rig.Seconds(0.45f);
    EXPECT_TRUE(rig.cc().CcedBy(ConditionType::Stun));
    rig.Seconds(0.1f);
    EXPECT_FALSE(rig.cc().CcedBy(ConditionType::Stun)) << "ends 1.5 s after the first, not 2 s";
    EXPECT_TRUE(InputOn());
    // Two starts but one end: the replaced stun goes without an end record, and the end carries
    // the second stun's 0.5.
    EXPECT_EQ(records, (std::vector<Record>{{ConditionType::Stun, 2.f, true},
                                            {ConditionType::Stun, 0.5f, true},
                                            {ConditionType::Stun, 0.5f, false}}));
    rig.Seconds(1.f);
    EXPECT_EQ(records.size(), 3u) << "the first stun's end never comes";
}

TEST_F(CrowdControlTest, AFreezeDuringAStunKeepsTheInputOffUntilItEnds) {
    rig.cc().StunCharacter(1.f);
    rig.Seconds(0.2f);
    rig.cc().FreezeCharacter(3.f);
    // The stun covers 0 to 1 s and the freeze 0.2 to 3.2 s, so at 1.2 s only the freeze is left to
    // hold the input.
    rig.Seconds(1.f);
    EXPECT_FALSE(rig.cc().CcedBy(ConditionType::Stun));
    EXPECT_EQ(records.back(), (Record{ConditionType::Stun, 1.f, false})) << "the stun's end is announced";
    EXPECT_FALSE(InputOn()) << "still frozen";
    rig.Seconds(2.1f);
    EXPECT_TRUE(rig.cc().FreeToAct());
    EXPECT_TRUE(InputOn());
}

TEST_F(CrowdControlTest, ARootPinsThePlayerButLetsItAct) {
    rig.cc().ImmobilizeCharacter(0.5f);
    EXPECT_TRUE(rig.cc().CanAct());
    EXPECT_TRUE(rig.controller().IsImmobilized());
    EXPECT_TRUE(InputOn());
    rig.Seconds(0.6f);
    EXPECT_FALSE(rig.controller().IsImmobilized());
}

TEST_F(CrowdControlTest, AKnockbackFromThePlayersOwnPlaceStillTakesTheInput) {
    rig.Frames(3);
    rig.cc().KnockbackCharacter(0.3f, 2.f, rig.object->position());
    EXPECT_FALSE(InputOn());
    rig.Frames(2);
    // The source lies on the player, so there is no direction to push in. A NaN from normalizing a
    // zero vector would fail this check too.
    EXPECT_NEAR(rig.character->rb->velocity().Magnitude(), 0.f, 1e-4f);
    rig.Seconds(0.4f);
    EXPECT_TRUE(InputOn());
}

TEST_F(CrowdControlTest, AFullCleanseEndsAllAndHandsTheInputBack) {
    rig.cc().StunCharacter(2.f);
    rig.cc().ImmobilizeCharacter(2.f);
    records.clear();
    rig.hub().InvokeConditionsCleansedEvent(false, ConditionType::Stun);
    EXPECT_TRUE(rig.cc().CcedBy(ConditionType::Stun)) << "a cleanse of one type leaves crowd control alone";
    rig.hub().InvokeConditionsCleansedEvent(true, ConditionType::None);
    EXPECT_TRUE(rig.cc().FreeToAct());
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(rig.controller().IsImmobilized());
    // Endings by cleanse carry the duration 0, unlike a timed ending, which repeats the duration
    // given at the start.
    EXPECT_EQ(records, (std::vector<Record>{{ConditionType::Stun, 0.f, false}, {ConditionType::Root, 0.f, false}}));
    rig.Seconds(2.5f);
    EXPECT_EQ(records.size(), 2u) << "the killed routines end nothing more";
}

TEST_F(CrowdControlTest, DeathEndsThemWithoutHandingTheInputBack) {
    rig.cc().FreezeCharacter(2.f);
    rig.cc().ImmobilizeCharacter(2.f);
    records.clear();
    // Death comes as a named static event, not through the rig's hub. The conditions end and are
    // announced as in a cleanse, but the input lock and the root's pin stay on the controller.
    Foundation::GameStaticEvents::InvokeGameEvent("CharacterDeath");
    EXPECT_TRUE(rig.cc().FreeToAct());
    EXPECT_EQ(records.size(), 2u);
    EXPECT_FALSE(InputOn());
    EXPECT_TRUE(rig.controller().IsImmobilized());
}

TEST_F(CrowdControlTest, ARefusedCrowdControlLeavesNoTrace) {
    rig.character->SetPerfectImmunity(true);
    rig.hub().InvokeConditionAppliedEvent(ConditionType::Stun, 1.f, 0.f, {}, nullptr);
    EXPECT_TRUE(rig.cc().FreeToAct());
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(InputOn());
}

}  // namespace
}  // namespace Duskreach::Player

namespace Duskreach::Player {
namespace {

// The damage formula's condition bonus asks the player's stats for any condition.
TEST_F(CrowdControlTest, APlayerHeldByCrowdControlHasThatCondition) {
    const Combat::EntityStats& stats = *rig.object->GetComponent<Combat::EntityStats>();
    // As an argument, None asks whether any condition is on, so it is false here and true for each
    // type in the loop.
    EXPECT_FALSE(stats.HasCondition(ConditionType::None));
    for (ConditionType type : {ConditionType::Stun, ConditionType::Freeze, ConditionType::Root}) {
        if (type == ConditionType::Stun) rig.cc().StunCharacter(0.5f);
        if (type == ConditionType::Freeze) rig.cc().FreezeCharacter(0.5f);
        if (type == ConditionType::Root) rig.cc().ImmobilizeCharacter(0.5f);
        EXPECT_TRUE(stats.HasCondition(ConditionType::None)) << static_cast<int>(type);
        EXPECT_TRUE(stats.HasCondition(type)) << static_cast<int>(type);
        EXPECT_FALSE(stats.HasCondition(ConditionType::Burn));
        // Each condition runs out before the next one starts, so the check for None below depends
        // on this type alone.
        rig.Seconds(0.6f);
        EXPECT_FALSE(stats.HasCondition(ConditionType::None)) << static_cast<int>(type);
    }
}

TEST_F(CrowdControlTest, AKnockbackThrowsThePlayerAwayFromItsSource) {
    rig.Frames(3);  // the body joins the physics world at a fixed step
    const Engine::Vec3 at = rig.object->position();
    // The source is one unit to the left, so the push goes towards positive x and leaves y as it
    // was.
    rig.hub().InvokeConditionAppliedEvent(ConditionType::Knockback, 0.3f, 1.f, at + Engine::Vec3{-1.f, 0.f, 0.f}, nullptr);
    EXPECT_TRUE(rig.cc().CcedBy(ConditionType::Knockback));
    rig.Frames(3);
    EXPECT_GT(rig.object->position().x, at.x + 0.05f);
    EXPECT_NEAR(rig.object->position().y, at.y, 1e-3f);
}

// Numbers that are not finite never reach the body: the player stays on the map at its speed.
TEST_F(CrowdControlTest, NonFiniteThrustsAndSpeedChangesLeaveThePlayerWhereItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    rig.Frames(3);
    const float speed = rig.controller().moveSpeed;
    rig.motion().InvokeMoveSpeedChangedEvent(nan, 1.f);
    rig.motion().InvokeMoveSpeedChangedEvent(inf, 1.f);
    // This sprint is ended again at the bottom of the test, where the speed must come back to the
    // same number, with no NaN left over from its start.
    rig.motion().InvokeSprintModeActivatedEvent(nan);
    EXPECT_FLOAT_EQ(rig.controller().moveSpeed, speed);
    const Engine::Vec3 at = rig.object->position();
    rig.hub().InvokeConditionAppliedEvent(ConditionType::Knockback, 0.2f, inf, at + Engine::Vec3{-1.f, 0.f, 0.f}, nullptr);
    rig.Frames(3);
    EXPECT_TRUE(std::isfinite(rig.object->position().x) && std::isfinite(rig.object->position().y));
    EXPECT_TRUE(rig.cc().CcedBy(ConditionType::Knockback)) << "the knock-back still holds the player";
    rig.motion().InvokeSprintModeEndedEvent();
    EXPECT_FLOAT_EQ(rig.controller().moveSpeed, speed);
}

TEST_F(CrowdControlTest, ASlowIsDroppedWhileDodgingAndASpeedUpNeverIs) {
    std::vector<float> changes;
    listening += rig.motion().OnMoveSpeedChanged.Subscribe([&](float change, float) { changes.push_back(change); });
    rig.motion().InvokeDodgeEvent(0.f);
    // Without a dodge under way the slow would have no reason to be dropped, so the rest of the
    // test rests on this.
    ASSERT_TRUE(rig.controller().Dodging());
    rig.hub().InvokeConditionAppliedEvent(ConditionType::Slow, 1.f, -0.3f, {}, nullptr);
    rig.hub().InvokeConditionAppliedEvent(ConditionType::MoveSpeedUp, 1.f, 0.2f, {}, nullptr);
    EXPECT_EQ(changes, std::vector<float>{0.2f});
}

}  // namespace
}  // namespace Duskreach::Player
