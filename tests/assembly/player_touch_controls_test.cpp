/*
 * Exercises the on-screen controls in a complete run scene, by calling their handlers directly, by
 * sending pointer events to the event system and by touching a scripted screen. A press handler
 * records the held slot, and the pointer-up handler ends it as a release or, if the cancel button
 * is marked as hovered, as a cancel. The fixture logs both outcomes in one list. Other effects are
 * read from the widgets' active state and from the character's controller, skill manager and
 * combat entity.
 */
#include "ui/player_touch_controls.h"

#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/entity_stats.h"
#include "foundation/shared/damage_result.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "player/skill_indicator.h"
#include "player/skill_indicator_manager.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "support/run_fixture.h"
#include "ui/ability_display.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;
using Player::SkillAction;

// The run scene as the game builds it, with the designer classes (the warrior has slots A to D).
class TouchControlsTest : public ::testing::Test {
protected:
    // The controls are looked up after the run is entered, since the run scene builds them. The
    // subscriptions come last, so the list holds nothing from the scene's own start.
    void SetUp() override {
        game.EnterTitle();
        game.EnterRun(0);
        controls = PlayerTouchControls::Instance();
        ASSERT_NE(controls, nullptr) << "the run scene builds the controls";
        character = Foundation::Utils::Character();
        ASSERT_NE(character, nullptr);
        listening += GameStaticEvents::OnAbilityReleased.Subscribe([this](SkillAction s) { ends.emplace_back(s, false); });
        listening += GameStaticEvents::OnAbilityCancelled.Subscribe([this](SkillAction s) { ends.emplace_back(s, true); });
    }

    // Under the controls' canvas, shown or not.
    static Engine::Object* Search(Engine::Object& from, std::string_view name) {
        // The object itself is tested before its children and the first match wins, so of two
        // widgets with the same name only the earlier one in the tree can be found.
        if (from.name() == name) return &from;
        for (Engine::Object* child : from.children())
            if (Engine::Object* found = Search(*child, name)) return found;
        return nullptr;
    }
    Engine::Object& Widget(std::string_view name) {
        // The search starts at the parent of the controls, which also brings the widgets beside
        // the controls object within reach.
        Engine::Object* o = Search(*controls->object().parent(), name);
        if (!o) ADD_FAILURE() << "no widget " << name;
        // A missing widget marks the test as failed but does not stop it. The controls object
        // stands in so that the returned reference stays valid.
        return o ? *o : controls->object();
    }
    Engine::Vec2 Centre(std::string_view name) {
        Engine::Vec2 corners[4];
        Widget(name).GetComponent<Engine::RectTransform>()->GetScreenCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 50) and
        // (180, 130) give (140, 90).
        return (corners[0] + corners[2]) * 0.5f;
    }

    Testing::RunFixture game{2, true};
    PlayerTouchControls* controls = nullptr;
    Player::Character* character = nullptr;
    std::vector<std::pair<SkillAction, bool>> ends;  // (slot, cancelled)
    // Declared after ends, so it is destroyed before the list that its callbacks write to.
    Engine::Connections listening;
};

TEST_F(TouchControlsTest, TheSkillButtonsShowCostsAndCooldownsAndTheTouchWidgetsComeWithATouch) {
    EXPECT_FALSE(controls->touchMode()) << "no touch screen in the test";
    EXPECT_FALSE(Widget("MovementJoystick").activeSelf());
    EXPECT_FALSE(Widget("CancelButton").activeSelf());
    const auto* display = Widget("SkillA").GetComponent<AbilityDisplay>();
    ASSERT_NE(display, nullptr);
    // One frame lets the display fill in its texts and overlay before they are read. The expected
    // cost comes from the skill manager, so a change in the game data does not break the test.
    game.Frames(1);
    Player::CharacterSkillManager& book = *character->skillManager;
    EXPECT_EQ(display->costText->text(), std::to_string(book.GetCurrentAbilityMpCost(SkillAction::A)));
    EXPECT_FLOAT_EQ(display->abilityOverlay->fillAmount(), 0.f);

    // A press with the mouse on the skill button casts it; the sweep follows the cooldown.
    auto& ui = game.world().GetService<Engine::EventSystem>();
    // The press goes in at a screen position, so the widget's layout and the event system's hit
    // detection are covered as well as the handler. A frame between down and up gives the cast a
    // held phase.
    ui.PointerDown(Centre("SkillA"));
    game.Frames(1);
    ui.PointerUp(Centre("SkillA"));
    ASSERT_TRUE(game.StepUntil([&] { return book.IsSkillOnCooldown(SkillAction::A); }, 3.f));
    game.Frames(1);
    // The overlay is empty when the skill is ready and starts nearly full. One frame into the
    // cooldown it must still be over half.
    EXPECT_GT(display->abilityOverlay->fillAmount(), 0.5f);
    EXPECT_FALSE(display->cooldownTimer->text().empty());

    // The first touch on a touch screen turns touch mode on, and the joystick and attack button
    // become active with it. The id 1 names the finger, so the release must carry the same id.
    Engine::ScriptedInputDevice screen(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Touchscreen);
    screen.TouchDown(1, {100.f, 100.f});
    game.Frames(2);
    EXPECT_TRUE(controls->touchMode());
    EXPECT_TRUE(Widget("MovementJoystick").activeSelf());
    EXPECT_TRUE(Widget("AttackButton").activeSelf());
    screen.TouchUp(1, {100.f, 100.f});
}

TEST_F(TouchControlsTest, ReleasingOverTheCancelButtonCancelsThatSlot) {
    controls->OnPointerDown_B();
    // The start of targeting is raised by hand because no frames are stepped here. The cancel
    // button has to be showing as soon as the call returns.
    GameStaticEvents::InvokeStartAbilityTargetingEvent(SkillAction::B);
    EXPECT_TRUE(Widget("CancelButton").activeSelf());
    controls->OnCancelButtonPressed();
    // The cancel press alone ends nothing; it is the pointer-up that turns the mark into a cancel
    // of the held slot. Afterwards the button is hidden and no slot is held.
    controls->OnPointerUp();
    EXPECT_EQ(ends, (std::vector<std::pair<SkillAction, bool>>{{SkillAction::B, true}}));
    EXPECT_FALSE(Widget("CancelButton").activeSelf());
    EXPECT_EQ(controls->heldAction(), SkillAction::None);
}

// The pointer on the cancel button tints the aim; leaving it brings the normal colour back.
TEST_F(TouchControlsTest, TheCancelButtonTintsTheAimWhileThePointerIsOnIt) {
    controls->OnPointerDown_B();
    GameStaticEvents::InvokeStartAbilityTargetingEvent(SkillAction::B);
    auto* indicators = character->object().GetComponentInChildren<Player::SkillIndicatorManager>(true);
    ASSERT_NE(indicators, nullptr);
    // The active indicator's enum value doubles as the index into the list of indicators.
    Player::SkillIndicator* aim = indicators->skillIndicators[static_cast<std::size_t>(indicators->activeIndicator)].get();
    ASSERT_NE(aim, nullptr);
    // An indicator made of parts shows its colour on the parts, so the first one is sampled; a
    // simple one is sampled itself. The expected colours still come from the outer indicator.
    Player::SkillIndicator* shape = aim->subIndicators.empty() ? aim : aim->subIndicators.front().get();
    ASSERT_TRUE(shape && shape->indicatorRenderer);
    // The colour is read from the material anew at each call, so the same lambda serves before and
    // after the pointer leaves the button.
    auto tint = [&] { return shape->indicatorRenderer->material()->GetColor(Engine::Shader::PropertyToID("_Color")); };
    controls->OnCancelButtonPressed();
    EXPECT_EQ(tint(), aim->cancelColor);
    controls->OnCancelButtonReleased();
    EXPECT_EQ(tint(), aim->originalColor);
    controls->OnPointerUp();
}

TEST_F(TouchControlsTest, AGamepadCancelDoesNotTurnTheNextTouchReleaseIntoACancel) {
    Player::PlayerController& controller = *character->playerController;
    controller.InputActionA();
    ASSERT_EQ(controller.currentAction, SkillAction::A);
    controller.CancelButtonPressed();  // raises the hover of the cancel button
    EXPECT_TRUE(controls->isOnCancelButton());
    controller.ReleasedAction();
    ASSERT_EQ(ends.back(), (std::pair{SkillAction::A, true}));

    // This is a fresh press on another slot after the gamepad's cancel. If the hover mark had
    // outlived that cancel, the release would be logged as C with true instead of C with false.
    controls->OnPointerDown_C();
    controls->OnPointerUp();
    EXPECT_EQ(ends.back(), (std::pair{SkillAction::C, false})) << "released, not cancelled";
}

TEST_F(TouchControlsTest, TheAttackButtonWaitsWhileASkillButtonIsHeld) {
    Combat::CombatEntity& combat = *character->combatEntity;
    controls->OnPointerDown_D();
    controls->StartAttack();
    // The same three frames are enough for a swing in the second half of the test, so finding no
    // action here is not just a matter of looking too early.
    game.Frames(3);
    EXPECT_FALSE(combat.InAction()) << "no swing";
    controls->OnPointerUp();
    // The wait puts distance between the release of slot D and the second attack, so that the
    // action seen afterwards is the swing.
    game.Seconds(1.5f);
    controls->StartAttack();
    game.Frames(3);
    EXPECT_TRUE(combat.InAction());
    controls->StopAttack();
}

TEST_F(TouchControlsTest, AJoystickDraggedBackToZeroSendsNothingAndOnlyTheReleaseStops) {
    Player::PlayerController& controller = *character->playerController;
    controls->TouchMovementInput({1.f, 0.f});
    EXPECT_TRUE(controller.TouchInputOn());
    // A zero vector counts as a resting thumb and not as a stop: touch input stays on and the last
    // direction keeps its value (1, 0). The pointer-up call is what switches touch input off.
    controls->TouchMovementInput({0.f, 0.f});
    EXPECT_TRUE(controller.TouchInputOn());
    EXPECT_EQ(controller.GetLastDirection(), (Engine::Vec2{1.f, 0.f}));
    controls->MovementPointerUp();
    EXPECT_FALSE(controller.TouchInputOn());
}

TEST_F(TouchControlsTest, AfterDeathEveryWidgetWaitsForTheRevive) {
    character->health->TakeDamage(
        Combat::DamageResult(nullptr, character->entityStats.get(), 100000, Combat::DamageType::Physical, false, false, false));
    // No frame is stepped after the hit, so the death has to reach the controls within the damage
    // call itself.
    ASSERT_TRUE(controls->isDead());
    const float mana = static_cast<float>(character->mana->GetCurrentMp());
    // The press must be dropped at the door: no slot is held, nothing is buffered for later and no
    // mana is spent.
    controls->OnPointerDown_A();
    EXPECT_EQ(controls->heldAction(), SkillAction::None);
    EXPECT_FALSE(character->skillManager->IsSkillBuffered(SkillAction::A));
    EXPECT_EQ(static_cast<float>(character->mana->GetCurrentMp()), mana);
    // Only the revive event is raised here, without the run's own revive, which shows that the
    // controls take their cue from the event. The same press then works again.
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterRevive);
    EXPECT_FALSE(controls->isDead());
    controls->OnPointerDown_A();
    EXPECT_EQ(controls->heldAction(), SkillAction::A);
}

}  // namespace
}  // namespace Duskreach::UI
