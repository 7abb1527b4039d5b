/*
 * Checks the skill and dodge buttons of the run's HUD: cooldown text, aiming joysticks, toggle
 * mark and icon. Most tests enter a real run, then either raise the static events that the
 * displays listen to or press the touch controls, and read the displays back. The events go to all
 * displays at once, and each has to work out from the slot in the event whether it is meant. The
 * joystick test checks that starting one aim ends another, which a display can only know by
 * hearing events for slots other than its own.
 */
#include "ui/ability_display.h"

#include "abilities/ability.h"
#include "combat/character_events.h"
#include "engine/canvas/image.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "support/run_fixture.h"
#include "ui/player_touch_controls.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;
using Player::SkillAction;

TEST(AbilityDisplayTest, TheCooldownTextHasOneDecimalAtEveryLength) {
    struct Row {
        float seconds;
        const char* shown;
    };
    // Values are rounded, not cut: 9.96 becomes 10.0 and gains a digit, while 12.34 goes down to
    // 12.3.
    for (const Row& row : {Row{12.34f, "12.3"}, Row{0.5f, "0.5"}, Row{9.96f, "10.0"}, Row{120.f, "120.0"}, Row{0.f, "0.0"}})
        EXPECT_EQ(AbilityDisplay::CooldownLabel(row.seconds), row.shown) << row.seconds;
}

// The run scene's skill and dodge buttons, with the designer warrior (Lunge in slot B recasts
// as Lunge Return).
class AbilityDisplayRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.EnterTitle();
        game.EnterRun(0);
        // The dodge button shows only while touch is the input.
        PlayerTouchControls::Instance()->SetTouchMode(true);
        game.Frames(2);
        for (AbilityDisplay* d : game.world().FindObjectsOfType<AbilityDisplay>(true)) {
            // The dodge display is sorted out first because the array has room for the four skill
            // slots only. The others are placed by the number of their SkillAction, so A to D have
            // to stay 0 to 3.
            if (d->isDash)
                dash = d;
            else
                slots[static_cast<std::size_t>(d->skill)] = d;
        }
        // A slot still null here means that its button was not found; stopping in SetUp keeps the
        // test bodies from using the null pointer.
        for (AbilityDisplay* d : slots) ASSERT_NE(d, nullptr);
        ASSERT_NE(dash, nullptr);
    }
    // A missing image or sprite gives an empty name, so a comparison fails with a readable message
    // instead of a crash.
    static std::string Icon(const AbilityDisplay& d) {
        const Engine::Image* icon = d.abilityIcon.get();
        return icon && icon->sprite() ? icon->sprite()->name : std::string();
    }
    // The order is A, B, C, D and then the dodge, which is how the five-value lists in the
    // joystick test are to be read.
    std::vector<bool> Joysticks() const {
        std::vector<bool> shown;
        for (const AbilityDisplay* d : slots) shown.push_back(d->joystickShown());
        shown.push_back(dash->joystickShown());
        return shown;
    }

    Testing::RunFixture game{2, true};
    // These point at components in the game's world and are not owned here.
    std::array<AbilityDisplay*, 4> slots{};
    AbilityDisplay* dash = nullptr;
};

TEST_F(AbilityDisplayRunTest, OnlyTheAimingSlotShowsItsJoystickAndAnyEndHidesThemAll) {
    using Shown = std::vector<bool>;
    EXPECT_EQ(Joysticks(), (Shown{false, false, false, false, false}));
    GameStaticEvents::InvokeStartAbilityTargetingEvent(SkillAction::A);
    EXPECT_EQ(Joysticks(), (Shown{true, false, false, false, false}));
    GameStaticEvents::InvokeStartAbilityTargetingEvent(SkillAction::B);
    EXPECT_EQ(Joysticks(), (Shown{false, true, false, false, false})) << "B takes over from A";
    // D was not aiming; B was. The release still has to take B's joystick away.
    GameStaticEvents::InvokeAbilityRealeasedEvent(SkillAction::D);
    EXPECT_EQ(Joysticks(), (Shown{false, false, false, false, false})) << "a release of any slot";
    GameStaticEvents::InvokeStartAbilityTargetingEvent(SkillAction::Dodge);
    EXPECT_EQ(Joysticks(), (Shown{false, false, false, false, true}));
    GameStaticEvents::InvokeAbilityCancelledEvent(SkillAction::Dodge);
    EXPECT_EQ(Joysticks(), (Shown{false, false, false, false, false}));
}

TEST_F(AbilityDisplayRunTest, TheToggleMarkSpinsForItsOwnSlotOnly) {
    AbilityDisplay& a = *slots[0];
    Engine::Object* mark = a.toggleableEffect.get();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->activeSelf());
    GameStaticEvents::InvokeToggleableAbilityEvent("Aura", true, SkillAction::C);
    EXPECT_FALSE(mark->activeSelf()) << "another slot's toggle";
    GameStaticEvents::InvokeToggleableAbilityEvent("Aura", true, SkillAction::A);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_TRUE(a.spinning());
    game.Seconds(0.25f);
    // A full turn takes one second, so 0.25 s gives 360 / 4 = 90 degrees, negative for clockwise.
    // The 6 degrees of slack are a sixtieth of a turn.
    EXPECT_NEAR(mark->localRotationZ(), -90.f, 6.f) << "a quarter turn, clockwise, in a quarter second";
    game.Seconds(1.f);
    // 1.25 s have passed since the start, and the angle is back at -90 rather than -450.
    EXPECT_NEAR(mark->localRotationZ(), -90.f, 6.f) << "each turn starts again from upright";
    GameStaticEvents::InvokeToggleableAbilityEvent("Aura", false, SkillAction::A);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_FALSE(a.spinning());
}

TEST_F(AbilityDisplayRunTest, TheIconFollowsTheRecastPhaseAndTheDodgeShowsItsOwn) {
    Player::CharacterSkillManager& book = *Foundation::Utils::Character()->skillManager;
    AbilityDisplay& b = *slots[1];
    EXPECT_EQ(Icon(b), "Lunge");
    EXPECT_EQ(Icon(*dash), "Roll");
    EXPECT_NE(Icon(*slots[0]), Icon(b));
    ASSERT_NE(b.skillPhaseOverlay.get(), nullptr);
    EXPECT_FLOAT_EQ(b.skillPhaseOverlay->fillAmount(), 0.f);

    // Cast through the button: its press and its release.
    PlayerTouchControls& controls = *PlayerTouchControls::Instance();
    controls.OnPointerDown_B();
    // A frame runs between press and release so that the world sees the button held before it is
    // let go.
    game.Frames(1);
    controls.OnPointerUp();
    // The cast takes time to reach its recast phase, so wait for the phase to leave Base instead
    // of counting frames.
    ASSERT_TRUE(game.StepUntil([&] { return book.GetSkillPhase(SkillAction::B) != Player::SkillPhaseIndex::Base; }, 3.f));
    EXPECT_EQ(Icon(b), "Lunge Return");
    game.Seconds(0.5f);
    EXPECT_GT(b.skillPhaseOverlay->fillAmount(), 0.f) << "the recast window runs";
    // The second cast is not used: the phase has to fall back to Base by itself, within 20
    // seconds.
    ASSERT_TRUE(game.StepUntil([&] { return book.GetSkillPhase(SkillAction::B) == Player::SkillPhaseIndex::Base; }, 20.f));
    EXPECT_EQ(Icon(b), "Lunge") << "back to the base skill when the window closes";
    EXPECT_FLOAT_EQ(b.skillPhaseOverlay->fillAmount(), 0.f);
}

}  // namespace
}  // namespace Duskreach::UI
