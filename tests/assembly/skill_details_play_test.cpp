// The run HUD's skill details and stats panel, read as a player reads it: opened from the HUD,
// a subject chosen by its button, the stat totals beside it, and closed with Escape.
#include "assembly/game_manager.h"
#include "engine/canvas/text.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_device.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "support/run_fixture.h"
#include "support/screen_reader.h"
#include "abilities/ability.h"
#include "ui/skill_details_display.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

// An absent object, one without a Text, and one inactive in the hierarchy all read as an empty
// string, so an empty result means that nothing is shown under that name, without telling which of
// the three it is.
std::string TextOf(Engine::World& world, std::string_view name) {
    Engine::Object* o = world.Find(name);
    Engine::Text* t = o ? o->GetComponent<Engine::Text>() : nullptr;
    return t && o->activeInHierarchy() ? t->text() : std::string();
}

TEST(SkillDetailsPlayTest, TheHudButtonOpensThePanelWhoseSubjectsShowEachSkillsNumbers) {
    Testing::RunFixture game(3, true);
    game.EnterTitle();
    game.EnterRun(0);
    Engine::World& world = game.world();
    // The button is waited for, up to 5 seconds, because the click needs it visible and the run
    // has only just been entered.
    ASSERT_TRUE(game.StepUntil([&] { return Testing::FindVisibleButton(world, "Skills").has_value(); }, 5.f));
    ASSERT_TRUE(Testing::ClickButton(world, "Skills"));
    game.Seconds(0.3f);
    const std::string attacks = TextOf(world, "AbilityName");
    EXPECT_NE(attacks.find("Combo attack"), std::string::npos) << "the combo comes first: " << attacks;
    EXPECT_FALSE(TextOf(world, "SkillDetailsText").empty());

    Player::Character* character = game.run().GetCharacter();
    ASSERT_NE(character, nullptr);
    // The ability is taken from the skill book before its button is clicked, so the name on the
    // panel is compared with what the character really holds in slot A.
    const Abilities::Ability* a = character->skillManager->GetCurrentAbility(Player::SkillAction::A);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(Testing::ClickButton(world, "A"));
    game.Frames(2);
    EXPECT_EQ(TextOf(world, "AbilityName"), a->localized ? a->abilityNameKey.GetText() : a->abilityName);
    const std::string details = TextOf(world, "SkillDetailsText");
    EXPECT_NE(details.find("Cooldown: <color=#FBFF2F>"), std::string::npos) << details;
    // The cost comes from the skill manager at run time, so a rebalanced skill needs no edit here.
    // Both tags sit tight against the number: with a cost of 20, a panel showing 120 or 200 would
    // not match.
    EXPECT_NE(details.find("<color=#2FDFFF>" + std::to_string(character->skillManager->GetCurrentAbilityMpCost(Player::SkillAction::A)) +
                           "</color>"),
              std::string::npos)
        << details;
    const std::string upgrades = TextOf(world, "SkillUpgradesText");
    EXPECT_EQ(upgrades.find("#34FF4B"), std::string::npos) << "nothing gained yet: every line white\n" << upgrades;
    EXPECT_EQ(upgrades.find("#D20003"), std::string::npos) << upgrades;

    ASSERT_TRUE(Testing::ClickButton(world, "Dodge"));
    game.Frames(2);
    EXPECT_FALSE(TextOf(world, "AbilityName").empty());
    // An emptied title and a hidden one both pass here, as TextOf gives an empty string for
    // either.
    EXPECT_EQ(TextOf(world, "UpgradesTitle"), "");

    // The stat lines: the hit points are a whole number with its sign.
    Engine::Object* hp = world.Find("Stat_HP");
    ASSERT_NE(hp, nullptr);
    Engine::Object* total = hp->FindChild("Total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->GetComponent<Engine::Text>()->text().front(), '+');

    // Press and release are a frame apart so that the game steps once with the key down; the pause
    // after the release gives the panel time to close before it is read.
    Engine::ScriptedInputDevice keyboard(world.GetService<Engine::InputService>(), Engine::DeviceKind::Keyboard);
    keyboard.Press("escape");
    game.Frames(1);
    keyboard.Release("escape");
    game.Seconds(0.4f);
    EXPECT_FALSE(world.FindObjectOfType<UI::SkillDetailsDisplay>()->isToggledOn()) << "Escape closes it";
    // The same text was not empty after the click on Dodge, so an empty reading now comes from the
    // closing.
    EXPECT_TRUE(TextOf(world, "AbilityName").empty()) << "hidden";
    keyboard.Press("k");
    game.Frames(1);
    keyboard.Release("k");
    game.Seconds(0.4f);
    EXPECT_TRUE(world.FindObjectOfType<UI::SkillDetailsDisplay>()->isToggledOn()) << "K opens it again";
}

}  // namespace
}  // namespace Duskreach::Foundation
