/*
 * Runs the player controller inside a complete run scene and checks what its input does to the
 * character. Input arrives either through scripted keyboard, gamepad and mouse devices or by
 * calling the controller's own command methods. Device input needs game frames stepped after it
 * before its effect is read, while the direct calls are checked at once. Results are read back
 * from the character's position, stamina, mana and skill manager, and from the static game events
 * that the tests subscribe to.
 */
#include "player/player_controller.h"

#include "foundation/shared/condition_type.h"
#include "combat/mana.h"
#include "combat/stamina.h"
#include "dungeon/room.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "engine/render/follow_camera.h"
#include "engine/render/sprite_renderer.h"
#include "assembly/game_manager.h"
#include "foundation/shared/character_class.h"
#include "player/character.h"
#include "player/character_details_so.h"
#include "support/run_fixture.h"
#include "combat/health.h"
#include "combat/combat_entity.h"
#include "combat/entity_stats.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "player/character_skill_manager.h"

#include <gtest/gtest.h>

namespace Duskreach::Player {
namespace {

// The run scene as the game builds it, with the classes and their dodges from the designer data.
class RunSceneControllerTest : public ::testing::Test {
protected:
    // The title comes before the run, and the character can be fetched only once the run is
    // entered. A failed ASSERT in SetUp keeps the test body from running, so the tests use both
    // raw pointers without checking them again.
    void SetUp() override {
        game.EnterTitle();
        game.EnterRun(0);
        character = game.run().GetCharacter();
        ASSERT_NE(character, nullptr);
        controller = character->playerController.get();
        ASSERT_NE(controller, nullptr);
    }

    // Members are built in declaration order. The keyboard takes its input service from the game's
    // world, so the fixture must stay above it; destruction runs the other way round, and the
    // device goes first.
    Testing::RunFixture game{3, true};
    Engine::ScriptedInputDevice keyboard{game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Keyboard};
    Character* character = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(RunSceneControllerTest, TheClassFigureStandsInTheEntranceInTheCamerasView) {
    EXPECT_EQ(character->characterClass, Meta::CharacterClass::Warrior);
    ASSERT_TRUE(character->sprite);
    EXPECT_EQ(character->sprite->sprite().name, "Warrior") << "the class's generated look";
    const Dungeon::Room& entrance = game.room("Entrance");
    const Engine::Vec3 at = character->object().position();
    EXPECT_GT(at.x, entrance.lowerBounds.x + 1.f);
    EXPECT_LT(at.x, entrance.upperBounds.x);
    EXPECT_GT(at.y, entrance.lowerBounds.y + 1.f);
    EXPECT_LT(at.y, entrance.upperBounds.y);
    std::vector<Engine::FollowCamera*> cameras = game.world().FindObjectsOfType<Engine::FollowCamera>();
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0]->memberCount(), 1) << "the camera follows the player alone";
    EXPECT_GT(character->mana->GetCurrentMp(), 0) << "the first gear change filled the mana";
}

TEST_F(RunSceneControllerTest, SpaceDodgesAlongTheLastWalkWithoutHarmOrConditions) {
    keyboard.Press("d");
    game.Frames(10);
    keyboard.Release("d");
    game.Frames(2);
    // The walk key is already up, so the dash has only this remembered direction to follow.
    // Without a clear rightward value the distance check at the end would mean nothing, hence the
    // ASSERT.
    ASSERT_GT(controller->lastDirection.x, 0.9f);
    const Engine::Vec3 before = character->object().position();
    const float stamina = character->stamina->CurrentStamina();

    keyboard.Press("space");
    game.Frames(2);
    EXPECT_FALSE(controller->Dodging()) << "the dash aims until the key is let go";
    keyboard.Release("space");
    game.Frames(2);
    EXPECT_TRUE(controller->Dodging());
    EXPECT_FALSE(character->CanApplyCondition(Combat::ConditionType::Stun));
    EXPECT_NEAR(character->stamina->CurrentStamina(), stamina - controller->GetDodgeCost(), 1.f) << "less what recharged since";
    // With a cost of zero the stamina check above would pass even if the dodge took nothing, so
    // the cost itself has to be positive.
    EXPECT_GT(controller->GetDodgeCost(), 0.f);

    // Half a second outlasts the dash. The refusal of Stun has to end together with it, so both
    // are read again here.
    game.Seconds(0.5f);
    EXPECT_FALSE(controller->Dodging());
    EXPECT_TRUE(character->CanApplyCondition(Combat::ConditionType::Stun));
    const Engine::Vec3 after = character->object().position();
    // The player's copy of the dash aims at the closest target within the range plus one, or as
    // far along the last walk; the curve ends just short of its end.
    EXPECT_NEAR(after.x - before.x, 3.5f, 0.2f);
    // The walk was purely along x, so the dash must not drift in y. On x the accepted travel is
    // 3.3 to 3.7 units.
    EXPECT_NEAR(after.y, before.y, 0.05f);
    game.Frames(10);
    EXPECT_NEAR(character->object().position().x, after.x, 1e-3f) << "standing still after the dodge";
}

TEST_F(RunSceneControllerTest, AControllerSwitchedOffAndOnAgainStillHearsItsKeys) {
    // The revive switches the controller on again; its keys must come back with it.
    controller->SetEnabled(false);
    // A frame runs while the controller is off, so the test covers a real spell of being disabled
    // and not two calls that cancel out within one frame.
    game.Frames(1);
    controller->SetEnabled(true);
    game.Frames(1);
    const float x = character->object().position().x;
    keyboard.Press("d");
    game.Frames(10);
    keyboard.Release("d");
    game.Frames(1);
    EXPECT_GT(character->object().position().x, x + 0.3f);
    // Walking and dodging are separate keys, so both are tried after the switch. The dodge starts
    // on the release of space, which is why the key goes down and up again.
    keyboard.Press("space");
    game.Frames(1);
    keyboard.Release("space");
    game.Frames(2);
    EXPECT_TRUE(controller->Dodging());
}

TEST_F(RunSceneControllerTest, TheMapCommandWaitsWhileASkillIsHeldAndCancelThenReleaseCancels) {
    // Each entry of ends pairs a slot with true for a cancel and false for a plain release. The
    // lambdas hold references to maps and ends, so the connections are declared after them and
    // destroyed before them.
    int maps = 0;
    std::vector<std::pair<SkillAction, bool>> ends;
    Engine::Connections listening;
    listening += Foundation::GameStaticEvents::OnDungeonMapToggled.Subscribe([&] { ++maps; });
    listening += Foundation::GameStaticEvents::OnAbilityReleased.Subscribe([&](SkillAction s) { ends.emplace_back(s, false); });
    listening += Foundation::GameStaticEvents::OnAbilityCancelled.Subscribe([&](SkillAction s) { ends.emplace_back(s, true); });
    // The game state is pinned down first, so that the missing map event below can be put down to
    // the held skill and not to the state of the run.
    ASSERT_EQ(game.run().gameState, Foundation::GameState::PlayingLevel);
    controller->InputActionA();
    ASSERT_EQ(controller->currentAction, SkillAction::A);
    controller->MapCommand();
    EXPECT_EQ(maps, 0) << "a skill is held";
    // The cancel press only marks the held skill; the release that follows ends it. Comparing the
    // whole list shows that exactly one event came, the cancel for A, with no plain release beside
    // it.
    controller->CancelButtonPressed();
    controller->ReleasedAction();
    EXPECT_EQ(ends, (std::vector<std::pair<SkillAction, bool>>{{SkillAction::A, true}}));
    controller->MapCommand();
    EXPECT_EQ(maps, 1);
    // A few frames pass before the cooldown is read, so a cast that had slipped past the cancel
    // would have had time to show.
    game.Frames(5);
    EXPECT_FALSE(character->skillManager->IsSkillOnCooldown(SkillAction::A)) << "a cancelled cast costs nothing";
}

TEST_F(RunSceneControllerTest, AfterDeathAndReviveTheKeyboardGamepadAndAimWorkAgain) {
    const int revives = game.run().GetRevivesLeft();
    ASSERT_GT(revives, 0);
    // The damage is far above any health the character could have left, so a single hit kills.
    character->health->TakeDamage(
        Combat::DamageResult(nullptr, character->entityStats.get(), 100000, Combat::DamageType::Physical, false, false, false));
    game.Frames(5);
    // As a death screen would: the controller goes off and the revive turns it on again.
    controller->SetEnabled(false);
    game.Frames(1);
    game.run().Revive();
    // The revive takes game time, so the test steps until the death is no longer announced, and
    // then half a second more before it sends input.
    ASSERT_TRUE(game.StepUntil([&] { return !character->deathAnnounced(); }, 10.f)) << "revived";
    game.Seconds(0.5f);
    ASSERT_FALSE(character->health->IsDead());

    const float x = character->object().position().x;
    keyboard.Press("d");
    game.Frames(10);
    keyboard.Release("d");
    game.Frames(1);
    EXPECT_GT(character->object().position().x, x + 0.3f) << "the keyboard walks";

    std::vector<Engine::Vec2> drags;
    Engine::Connection dragging = Foundation::GameStaticEvents::OnAbilityDrag.Subscribe([&](Engine::Vec2 d) { drags.push_back(d); });
    // The gamepad is connected only now, in the middle of the run and after the revive, so the
    // controller has to accept a device that was not there at the start.
    Engine::ScriptedInputDevice pad(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Gamepad);
    game.Seconds(1.5f);
    // The shoulder button stays down while the stick moves, because aiming belongs to a held
    // skill. Letting it go clears the current action, and the cooldown follows some frames later,
    // hence the wait with a limit.
    pad.Press("leftShoulder");
    game.Frames(1);
    EXPECT_EQ(controller->currentAction, SkillAction::A) << "the gamepad casts";
    EXPECT_TRUE(character->skillManager->IsSkillBuffered(SkillAction::A));
    pad.Set("rightStick", Engine::Vec2{0.f, 1.f});
    game.Frames(3);
    EXPECT_FALSE(drags.empty()) << "the right stick aims";
    pad.Release("leftShoulder");
    game.Frames(3);
    EXPECT_EQ(controller->currentAction, SkillAction::None);
    EXPECT_TRUE(game.StepUntil([&] { return character->skillManager->IsSkillOnCooldown(SkillAction::A); }, 3.f));

    // The pause keeps the cast and the mouse attack apart, so that InAction is read for the swing
    // and not straight after the skill.
    game.Seconds(1.5f);
    Engine::ScriptedInputDevice mouse(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Mouse);
    mouse.Press("rightButton");
    game.Frames(2);
    EXPECT_TRUE(character->combatEntity->InAction()) << "the mouse attacks";
    mouse.Release("rightButton");
}

}  // namespace
}  // namespace Duskreach::Player
