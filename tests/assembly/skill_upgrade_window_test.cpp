// Spending a skill point in the run scene: the "+" lights with a level-up, the window shows the
// slot's cards and a chosen card changes the skill; and the run passives across a Continue.
#include "combat/character_events.h"
#include "combat/entity_stats.h"
#include "engine/canvas/button.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/focus_navigator.h"
#include "engine/canvas/text.h"
#include "engine/input/scripted_input_device.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings_type.h"
#include "assembly/game_manager.h"
#include "assembly/tower_save_manager.h"
#include "passives/passive_library.h"
#include "passives/player_passives_manager.h"
#include "passives/stat_passive_component.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "support/run_fixture.h"
#include "support/screen_reader.h"
#include "ui/assign_skill_point_ui.h"
#include "ui/skill_upgrade_display.h"
#include "ui/skill_upgrader_ui.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Player::SkillAction;

// Looks up the object by name, then its component, and returns null if either is missing. Callers
// therefore assert on the result before they use it.
template <class T>
T* Find(Engine::World& world, std::string_view name) {
    Engine::Object* o = world.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

// Follows one skill point from the level-up event to the closed window. The event is raised
// directly, so no experience has to be earned, and the card is taken through its button's click
// event rather than a pointer.
TEST(SkillUpgradeWindowTest, ALevelUpLightsThePlusAndAChosenCardChangesTheSkill) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    Player::Character* character = game.run().GetCharacter();
    ASSERT_NE(character, nullptr);
    Player::CharacterSkillManager& book = *character->skillManager;
    auto* plus = Find<AssignSkillPoint>(game.world(), "SkillPointA");
    auto* window = Find<SkillUpgraderUI>(game.world(), "SkillUpgrader");
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(window, nullptr);
    game.Frames(1);
    // Checked before the level-up so that the later positive check can be put down to the event
    // and not to a button that was lit all along.
    EXPECT_FALSE(plus->shown());

    character->characterEvents->InvokeLevelUpEvent();
    game.Frames(1);
    EXPECT_TRUE(plus->shown()) << "a level-up brings a point";
    // No frame runs between this call and the next check, so the window has to count as open as
    // soon as the call returns.
    plus->ShowSkillUpgrades();
    ASSERT_TRUE(window->isOpen());
    int shown = 0;
    // Entries can be null or belong to inactive cards, so counting the active objects gives the
    // number of cards on offer, whatever the length of the list.
    for (auto& card : window->skillUpgradeDisplays)
        if (card && card->object().activeSelf()) ++shown;
    EXPECT_EQ(shown, 3);
    SkillUpgradeDisplay& first = *window->skillUpgradeDisplays[0];
    // The cards refuse input for a short time after opening. The 0.6 seconds below only need to
    // outlast that delay; they are not its exact length.
    EXPECT_FALSE(first.upgradeButton->interactable()) << "not at once";
    game.Seconds(0.6f);
    ASSERT_TRUE(first.upgradeButton->interactable());

    // A snapshot by value, taken before the click. Holding a reference to the slot instead would
    // compare the changed skill with itself. The level check alone would not show that the slot's
    // contents changed.
    const Engine::Json before(book.SkillUpgrades().at(SkillAction::A));
    first.upgradeButton->onClick.Invoke();
    // The slot goes from level 1 to 2 and the single point from the level-up is used, leaving 0.
    EXPECT_EQ(book.GetSkillUpgradeLevel(SkillAction::A), 2);
    EXPECT_EQ(book.GetAvailableSkillUpgrades(), 0);
    EXPECT_NE(Engine::Json(book.SkillUpgrades().at(SkillAction::A)), before) << "the card changed the slot";
    // Calls the second card's method directly, past its button, so a disabled button alone would
    // not be enough to keep the level at 2.
    window->skillUpgradeDisplays[1]->UpgradeSkill();
    EXPECT_EQ(book.GetSkillUpgradeLevel(SkillAction::A), 2) << "one choice locks every card";
    // The chosen card's pulse, then the window's own fade.
    game.Seconds(1.f);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(plus->shown());
}

// The window worked from the keyboard: the cards say what they raise, the arrows move between
// them, Return takes one, and Escape closes the window without a choice.
TEST(SkillUpgradeWindowTest, TheCardsSayWhatTheyRaiseAndTheKeyboardChoosesOrCloses) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    Engine::ScriptedInputDevice keys(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Keyboard);
    Engine::EventSystem& pointer = game.world().GetService<Engine::EventSystem>();  // as the window has
    // Gives the press and the release a frame each, so the key is seen going down and coming up,
    // and the next tap starts from a released key.
    auto tap = [&](std::string_view key) {
        keys.Press(key);
        game.Frames(1);
        keys.Release(key);
        game.Frames(1);
    };
    Player::Character* character = game.run().GetCharacter();
    ASSERT_NE(character, nullptr);
    Player::CharacterSkillManager& book = *character->skillManager;
    auto* window = Find<SkillUpgraderUI>(game.world(), "SkillUpgrader");
    ASSERT_NE(window, nullptr);
    auto* plus = Find<AssignSkillPoint>(game.world(), "SkillPointA");
    ASSERT_NE(plus, nullptr);
    // The first slot's "+", clicked where it is drawn.
    auto clickPlus = [&] {
        // Finds the button by object identity among those currently visible and clicks its drawn
        // centre. It returns false if the button is not on screen, so asserting on the result also
        // checks that the "+" is showing.
        for (const Testing::SeenButton& seen : Testing::VisibleButtons(game.world()))
            if (&seen.button->object() == plus->assignPoint.get()) {
                pointer.Click(seen.centre);
                game.Frames(1);
                return true;
            }
        return false;
    };
    character->characterEvents->InvokeLevelUpEvent();
    game.Frames(1);
    ASSERT_TRUE(clickPlus());
    game.Seconds(0.6f);
    ASSERT_TRUE(window->isOpen());
    for (auto& card : window->skillUpgradeDisplays) {
        // Passes over missing cards, hidden cards and cards whose description line is switched
        // off, since there is no visible text to judge there.
        if (!card || !card->object().activeSelf() || !card->upgradeDescriptionText->object().activeSelf()) continue;
        const std::string line = card->upgradeDescriptionText->text();
        EXPECT_NE(line, card->upgradeName->text()) << "the line under the name says what the card raises";
        EXPECT_FALSE(line.empty());
    }
    auto* focused = game.world().GetService<Engine::FocusNavigator>().focused();
    ASSERT_NE(focused, nullptr);
    // Focus on card 0 is also the starting point for the arrow key later: one step right from here
    // must land on card 1.
    EXPECT_EQ(focused, window->skillUpgradeDisplays[0]->upgradeButton.get()) << "the first card has the focus";

    tap("escape");
    EXPECT_FALSE(window->isOpen()) << "Escape is the close button";
    // Closing without a choice leaves the slot at level 1 and the point unspent, which is why the
    // "+" can be clicked again just below.
    EXPECT_EQ(book.GetSkillUpgradeLevel(SkillAction::A), 1);

    ASSERT_TRUE(clickPlus());
    // The reopened window goes through its button delay again, so the keys are sent after it has
    // passed.
    game.Seconds(0.6f);
    tap("rightArrow");
    EXPECT_EQ(game.world().GetService<Engine::FocusNavigator>().focused(), window->skillUpgradeDisplays[1]->upgradeButton.get());
    tap("enter");
    EXPECT_EQ(book.GetSkillUpgradeLevel(SkillAction::A), 2) << "Return took the second card";
    game.Seconds(1.f);
    EXPECT_FALSE(window->isOpen());
}

// Covers the window with the run stopped behind it. With a time scale of 0, anything driven by
// scaled time stands still, so the fades, the button delay and the card's pulse all have to
// advance on unscaled time.
TEST(SkillUpgradeWindowTest, WithUpgradePauseTheRunWaitsWhileTheWindowFadesInAndOut) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    Player::Character* character = game.run().GetCharacter();
    ASSERT_NE(character, nullptr);
    auto* plus = Find<AssignSkillPoint>(game.world(), "SkillPointA");
    auto* window = Find<SkillUpgraderUI>(game.world(), "SkillUpgrader");
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(window, nullptr);
    // Switched on before the window opens and switched off at the end, because the setting travels
    // through a static event rather than through this test's own objects.
    Foundation::GameStaticEvents::InvokeSettingsToggledEvent(Foundation::SettingsType::UpgradePause, true);
    character->characterEvents->InvokeLevelUpEvent();
    game.Frames(1);
    plus->ShowSkillUpgrades();
    ASSERT_TRUE(window->isOpen());
    EXPECT_TRUE(window->pausedRun());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.f) << "the run waits behind the window";
    // Read before any frame has run since opening, so the fade has barely begun. A window that
    // appeared at full strength would fail here.
    EXPECT_LT(window->windowAlpha(), 0.5f) << "the window fades in";
    game.Seconds(0.6f);
    EXPECT_FLOAT_EQ(window->windowAlpha(), 1.f) << "the fade runs while the run is paused";
    SkillUpgradeDisplay& first = *window->skillUpgradeDisplays[0];
    ASSERT_TRUE(first.upgradeButton->interactable()) << "the button delay runs while paused";
    first.upgradeButton->onClick.Invoke();
    // Splits the closing second in two. After 0.6 seconds the window is still open but already
    // below full alpha; after 0.4 more, 1.0 in total, it is gone and the time scale is back at 1.
    game.Seconds(0.6f);
    EXPECT_TRUE(window->isOpen()) << "the pulse, then the window's fade";
    EXPECT_LT(window->windowAlpha(), 1.f);
    game.Seconds(0.4f);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(window->pausedRun());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.f) << "the run goes on once the window is gone";
    Foundation::GameStaticEvents::InvokeSettingsToggledEvent(Foundation::SettingsType::UpgradePause, false);
}

// Takes two grades of one stat boost, saves, restarts and loads, then checks that the restored
// bonus is the sum of both grades and not the share of one.
TEST(SkillUpgradeWindowTest, AdditiveStatBoostsComeBackWithTheirWholeTotalOnContinue) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    Player::Character* character = game.run().GetCharacter();
    ASSERT_NE(character, nullptr);
    auto* passives = character->object().GetComponent<Passives::PlayerPassivesManager>();
    ASSERT_NE(passives, nullptr) << "the run gives the player its passive list";
    Passives::PassiveLibrary::Reset();
    Passives::PassiveRef grade1, grade2;
    for (const auto& p : Passives::PassiveLibrary::All()) {
        if (p->passiveName == "Vigor" && p->passiveGrade == 1) grade1 = p;
        if (p->passiveName == "Vigor" && p->passiveGrade == 2) grade2 = p;
    }
    ASSERT_TRUE(grade1 && grade2);
    // HP is measured as a difference from this baseline, so the character's own starting value
    // does not matter to the checks.
    const float fresh = character->entityStats->StatValue(Combat::Stats::HP);
    passives->AddPassive(grade1);
    passives->AddPassive(grade2);
    ASSERT_FLOAT_EQ(character->entityStats->StatValue(Combat::Stats::HP) - fresh, 25.f);
    game.saves().SaveData();
    // Copied by value so that the record stays usable across the restart below, independent of the
    // save manager it came from.
    const Foundation::TowerSaveData record = game.saves().SaveTowerData();
    ASSERT_EQ(record.characterRunData.passivesAcquired.size(), 2u);

    game.Restart();
    game.EnterTitle();
    game.EnterRun(0);
    Player::Character* again = game.run().GetCharacter();
    ASSERT_NE(again, nullptr);
    // A second baseline from the new run, taken before the load so that it holds none of the
    // restored bonus.
    const float restartFresh = again->entityStats->StatValue(Combat::Stats::HP);
    game.saves().LoadTowerData(record);
    game.Frames(5);
    // Fetched again once the frames after the load have run, so the checks do not rest on the
    // pointer from before it.
    again = game.run().GetCharacter();
    EXPECT_EQ(again->object().GetComponent<Passives::PlayerPassivesManager>()->PassivesAcquired().size(), 2u);
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->entityStats->StatValue(Combat::Stats::HP) - restartFresh, 25.f) << "not 15";
    auto* component = again->object().GetComponentInChildren<Passives::StatPassiveComponent>();
    ASSERT_NE(component, nullptr);
    // The full 25 sits in one component, so the two grades add up in the same place rather than
    // the later one replacing the earlier.
    EXPECT_FLOAT_EQ(component->StatValue(Combat::Stats::HP), 25.f);
    // Asked about the grade 1 passive, the manager answers 2: it reports the grade held under that
    // name, not the grade of the argument.
    EXPECT_EQ(again->object().GetComponent<Passives::PlayerPassivesManager>()->CheckPassiveGrade(*grade1), 2);
}

}  // namespace
}  // namespace Duskreach::UI
