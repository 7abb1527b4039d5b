/*
 * Follows a sprint step from its start to the different ways it can end. Starting it raises the
 * sprint speed on the player's motion hub and makes the character immune to conditions, and ending
 * it raises the end event and takes the immunity away. The step listens to global game events
 * while it runs, so the tests end it by raising those: an executed skill, a toggle forced off, or
 * a death message. A user without a character gets an error in the log and no sprint.
 */
#include "abilities/effects/add_sprint_effect.h"

#include "abilities/ability_data.h"
#include "abilities/ability_factory.h"
#include "combat/element_handler.h"
#include "combat/motion_events.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "support/fighting_entity.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Abilities::AbilityEffects {
namespace {

class AddSprintEffectTest : public ::testing::Test {
protected:
    // The hub and the element handler are set on the character before a sprint starts, since the
    // step works through the character it finds on the user.
    AddSprintEffectTest() {
        motion = &player.object->AddComponent<Combat::MotionEvents>();
        player.character->motionEvents = motion;
        elements = &player.object->AddComponent<Combat::ElementHandler>();
        player.character->elementHandler = elements;
        started = motion->OnSprintModeActivated.Subscribe([this](float speed) { speeds.push_back(speed); });
        ended = motion->OnSprintModeEnded.Subscribe([this] { ++ends; });
        world.Step(0.02f);
    }
    // Starts the sprint as well as building it, and checks that completion is reported at once,
    // while the sprint goes on. The caller keeps the returned pointer to ask whether it is still
    // running.
    std::shared_ptr<AddSprintEffect> Sprint(bool stopOnAbility) {
        auto sprint = std::dynamic_pointer_cast<AddSprintEffect>(AbilityFactory::ReadAbilityEffect(
            Engine::Json{{"type", "AddSprintEffect"}, {"sprintSpeedMultiplier", 1.6}, {"perfectImmunity", true},
                         {"stopOnAbility", stopOnAbility}}));
        EXPECT_NE(sprint, nullptr);
        int finished = 0;
        sprint->StartEffect(std::make_shared<AbilityData>(player.object), [&] { ++finished; });
        EXPECT_EQ(finished, 1);
        return sprint;
    }
    // Asks the character whether a stun could be applied, so it tests what immunity does and not
    // just the flag.
    bool Immune() { return !player.character->CanApplyCondition(Combat::ConditionType::Stun); }

    Engine::World world;
    Combat::EntityStatsProgressionSO table = Testing::MakeLevelTable({{Combat::Stats::XP_LVLUP, {100}}});
    Testing::FightingEntity player = Testing::MakeFightingEntity(world, {.table = &table, .player = true, .name = "Player"});
    Combat::MotionEvents* motion = nullptr;
    Combat::ElementHandler* elements = nullptr;
    std::vector<float> speeds;
    int ends = 0;
    // Both connections are declared after speeds and ends, so they are destroyed before the fields
    // their handlers write to.
    Engine::Connection started;
    Engine::Connection ended;
};

TEST_F(AddSprintEffectTest, WithStopOnAbilityAnyCompletedSkillEndsTheSprintAndItsImmunity) {
    auto sprint = Sprint(true);
    // The event carries the multiplier 1.6 itself, not a speed worked out from the character's
    // move speed. Comparing the whole list also shows that it came once.
    ASSERT_EQ(speeds, std::vector<float>{1.6f});
    EXPECT_TRUE(sprint->sprinting());
    EXPECT_TRUE(Immune());
    Foundation::GameStaticEvents::InvokeAbilityExecutedEvent(Player::SkillAction::C);
    EXPECT_FALSE(sprint->sprinting());
    EXPECT_FALSE(Immune());
    EXPECT_EQ(ends, 1);
    // The sprint is already over, so a second skill must not raise the end event again.
    Foundation::GameStaticEvents::InvokeAbilityExecutedEvent(Player::SkillAction::A);
    EXPECT_EQ(ends, 1) << "its handlers left with it";
}

TEST_F(AddSprintEffectTest, WithoutStopOnAbilityOnlyTheSprintToggleForcedOffEndsIt) {
    auto sprint = Sprint(false);
    Foundation::GameStaticEvents::InvokeAbilityExecutedEvent(Player::SkillAction::A);
    // Forcing off another skill's toggle is not enough: the handler has to look at which action
    // the event names.
    Foundation::GameStaticEvents::InvokeAbilityToggledOffEvent(Player::SkillAction::B);
    EXPECT_TRUE(sprint->sprinting());
    Foundation::GameStaticEvents::InvokeAbilityToggledOffEvent(Player::SkillAction::Sprint);
    EXPECT_FALSE(sprint->sprinting());
    EXPECT_EQ(ends, 1);
}

// A death ends the sprint for good: the revived player takes conditions and elements again.
TEST_F(AddSprintEffectTest, AfterADeathDuringASprintAndARevivePlayerTakesConditionsAndElementsAgain) {
    for (std::string_view message : {Foundation::Settings::characterDeath, Foundation::Settings::gameOver}) {
        // The fixture and its end counter are shared by both messages, so the count starts again
        // for each. That the second sprint can start also shows that the first left nothing
        // behind.
        ends = 0;
        auto sprint = Sprint(false);
        ASSERT_TRUE(Immune());
        Foundation::GameStaticEvents::InvokeGameEvent(message);
        // The revive follows without a world step in between, so the sprint has to be ended by the
        // events themselves and must not come back with the revive.
        Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterRevive);
        EXPECT_FALSE(sprint->sprinting()) << message;
        EXPECT_FALSE(Immune()) << message;
        EXPECT_FALSE(player.character->perfectImmunity) << message;
        EXPECT_EQ(ends, 1) << "the sprint speed is handed back: " << message;
    }
}

TEST_F(AddSprintEffectTest, AUserWithoutACharacterLogsAndStillReports) {
    Testing::LogCapture log;
    Engine::Object& stranger = world.CreateObject("Stranger");
    // Made directly instead of through the factory, as the missing character matters here and not
    // the step's settings.
    auto sprint = std::make_shared<AddSprintEffect>();
    int finished = 0;
    sprint->StartEffect(std::make_shared<AbilityData>(&stranger), [&] { ++finished; });
    // Completion is reported on this path too, so whatever waits for the step can go on.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(sprint->sprinting());
    EXPECT_TRUE(log.Contains("AddSprintEffect requires a Character component on the user."));
}

}  // namespace
}  // namespace Duskreach::Abilities::AbilityEffects
