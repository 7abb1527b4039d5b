/*
 * Drives a Stamina component with events in a stepped world and checks the amount against times
 * worked out by hand. The fixture sets a maximum of 30 and a recharge of 25 a second. A dodge
 * takes its cost at once, while a toggled ability drains over time and holds recharge back until
 * it is forced off.
 */
#include "combat/stamina.h"

#include "combat/motion_events.h"
#include "foundation/shared/game_static_events.h"
#include "support/fighting_entity.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

class StaminaTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.object->AddComponent<MotionEvents>();
        stamina = &p.object->AddComponent<Stamina>();
        stamina->SetUpStamina(30.f, 25.f);
        listening += Foundation::GameStaticEvents::OnAbilityToggledOff.Subscribe([this](Player::SkillAction) { offAt = world.clock().time; });
    }
    // The event is static and its handler captures this fixture, so the subscription has to go
    // before the fixture does.
    void TearDown() override { listening.Clear(); }

    Engine::World world;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity p = Testing::MakeFightingEntity(world, {.table = &table, .player = true});
    Stamina* stamina = nullptr;
    double offAt = -1.0;
    Engine::Connections listening;
};

TEST_F(StaminaTest, ADodgePaysItsCostAndRechargeRefillsToTheMaximum) {
    p.object->GetComponent<MotionEvents>()->InvokeDodgeEvent(40.f);
    EXPECT_FLOAT_EQ(stamina->CurrentStamina(), 0.f) << "never below 0";
    // 25 frames of 0.02 s are 0.5 s, and 25 x 0.5 = 12.5. The 2 s after that would add 50, so the
    // maximum holds it at 30.
    world.StepFrames(25, 0.02f);
    EXPECT_NEAR(stamina->CurrentStamina(), 12.5f, 0.01f);
    world.StepFrames(100, 0.02f);
    EXPECT_FLOAT_EQ(stamina->CurrentStamina(), 30.f);
    // Raises the maximum by 10 without granting any stamina.
    p.characterEvents->InvokeStaminaCapacityChangedEvent(10.f);
    EXPECT_FLOAT_EQ(stamina->GetMaxStamina(), 40.f);
    EXPECT_FLOAT_EQ(stamina->CurrentStamina(), 30.f);
}

TEST_F(StaminaTest, AToggleOfTwentyASecondOnThirtyRunsOutAfterOneAndAHalfSecondsThenRechargeResumes) {
    const double start = world.clock().time;
    p.characterEvents->InvokeToggleableAbilityActivatedEvent("Stamina", 20.f, Player::SkillAction::C);
    EXPECT_FALSE(stamina->Recharging());
    world.StepFrames(100, 0.02f);
    EXPECT_NEAR(offAt - start, 1.5, 0.03) << "forced off at once when it runs out";
    EXPECT_TRUE(stamina->Recharging());
    const double after = world.clock().time - offAt;
    // About 0.5 s of the 2 s remain after the cutoff, giving near 12.5. The margin of 0.6 is just
    // over one frame's recharge, 25 x 0.02 = 0.5.
    EXPECT_NEAR(stamina->CurrentStamina(), static_cast<float>(25.0 * after), 0.6f);
}

}  // namespace
}  // namespace Duskreach::Combat
