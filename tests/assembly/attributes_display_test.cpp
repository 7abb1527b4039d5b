/*
 * Checks the HUD's vital bars and their texts, first the label functions on plain numbers and then
 * the whole panel in a run of the shipped game. The run test is one long sequence in which each
 * part builds on the state left by the one before: damage, shield, experience, death and revive.
 * Changes are made on the player's components or through events, and the result is read from the
 * scene's objects by name, as it would be drawn.
 */
#include "ui/attributes_display.h"

#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/experience.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/stamina.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/stats.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "support/shipped_game.h"
#include "ui/exp_display.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

TEST(AttributesDisplayTest, VitalTexts) {
    struct Case {
        int current, maximum;
        float regen;
        std::string health, hpRegen, mana;
    };
    // Regeneration is shown only below the maximum: at 140 of 140 its label is empty, and the mana
    // text is the bare number. The rate has one decimal and a comma for thousands, the current and
    // maximum values have none. The exact half in 1.25 goes to the even digit, hence 1.2.
    const Case cases[] = {
        {140, 140, 2.f, "140/140", "", "140"},
        {139, 140, 2.f, "139/140", "+2.0/s", "139 +2.0/s"},
        {0, 140, 1.25f, "0/140", "+1.2/s", "0 +1.2/s"},
        {1, 5000, 1234.56f, "1/5000", "+1,234.6/s", "1 +1,234.6/s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AttributesDisplay::HealthLabel(c.current, c.maximum), c.health);
        EXPECT_EQ(AttributesDisplay::RegenLabel(c.current, c.maximum, c.regen), c.hpRegen) << c.current;
        EXPECT_EQ(AttributesDisplay::ManaLabel(c.current, c.maximum, c.regen), c.mana) << c.current;
    }
}

std::string TextOf(Engine::World& world, std::string_view name) {
    Engine::Object* o = world.Find(name);
    const Engine::Text* t = o ? o->GetComponent<Engine::Text>() : nullptr;
    return t ? std::string(t->text()) : std::string("<none>");
}

// A fill lies between 0 and 1, so -1 can only mean that the image was not found.
float FillOf(Engine::World& world, std::string_view name) {
    Engine::Object* o = world.Find(name);
    const Engine::Image* i = o ? o->GetComponent<Engine::Image>() : nullptr;
    return i ? i->fillAmount() : -1.f;
}

// The run scene's HUD on the shipped warrior: the bars and texts follow the player's vitals,
// the shield shows only while raised, death freezes the panel at zero, and the globe and level
// follow the experience.
TEST(AttributesDisplayTest, TheRunHudFollowsThePlayersVitalsAndExperience) {
    // Seed before the game is built, so that each run of the test draws the same random numbers.
    Engine::Random::InitState(2);
    Testing::ShippedGame game;
    Engine::World& world = game.world();
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun("Warrior");
    world.StepFrames(60, Testing::ShippedGame::kFrame);
    Player::Character* c = Foundation::Utils::Character();
    ASSERT_NE(c, nullptr);
    auto* vitals = world.FindObjectOfType<AttributesDisplay>();
    ASSERT_NE(vitals, nullptr);
    EXPECT_TRUE(vitals->bound());
    const int max = c->health->GetMaxHP();
    ASSERT_GT(max, 0);
    EXPECT_EQ(TextOf(world, "HealthStatus"), AttributesDisplay::HealthLabel(c->health->GetCurrentHp(), max));
    // The bare number is right only because mana is full at this point; below the maximum the
    // label would carry the regeneration too.
    EXPECT_EQ(TextOf(world, "ManaStatus"), std::to_string(c->mana->GetCurrentMp()));
    EXPECT_FALSE(vitals->shieldBar->object().activeSelf());

    c->health->SetCurrentHp(max / 2);
    // No frame is stepped after the change: the text and the bar have to follow the health at
    // once.
    EXPECT_EQ(TextOf(world, "HealthStatus"), AttributesDisplay::HealthLabel(max / 2, max));
    EXPECT_NEAR(FillOf(world, "HpBarFill"), c->health->GetHealthPercent(), 1e-4f);

    c->combatEvents->InvokeShieldRaisedEvent(30);
    EXPECT_TRUE(vitals->shieldBar->object().activeSelf());
    // Compared with the shield that Health reports, not with the 30 sent in the event.
    EXPECT_EQ(TextOf(world, "ShieldStatus"), std::to_string(c->health->GetCurrentShield()));
    c->combatEvents->InvokeShieldFallenEvent();
    EXPECT_FALSE(vitals->shieldBar->object().activeSelf());

    // Experience past the first level's need: the level text moves on and the globe is partly full.
    const int need = static_cast<int>(c->entityStats->GetStat(Combat::Stats::XP_LVLUP, 1));
    ASSERT_GT(need, 0);
    // A quarter more than the level needs: with a need of 100 this gives 125, enough to pass level
    // 1 and leave some over for the globe.
    c->experience->GainExperience(need + need / 4);
    world.StepFrames(5, Testing::ShippedGame::kFrame);
    EXPECT_EQ(TextOf(world, "Level"), std::to_string(c->entityStats->GetLevel()));
    EXPECT_GT(c->entityStats->GetLevel(), 1);
    const float globe = FillOf(world, "ExpFill");
    // The globe shows progress within the new level, so it has to be below full again after the
    // level-up.
    EXPECT_GE(globe, 0.f);
    EXPECT_LT(globe, 1.f);

    c->health->KillEntity();
    world.Step(Testing::ShippedGame::kFrame);
    EXPECT_EQ(TextOf(world, "HealthStatus"), "0/" + std::to_string(c->health->GetMaxHP()));
    EXPECT_EQ(FillOf(world, "HpBarFill"), 0.f);
    // Dead, the stamina bar stands still; the revive starts it again.
    const float standing = FillOf(world, "StaminaBarFill");
    // Spend half the stamina while dead, so that a bar still following it would visibly drop.
    c->stamina->ConsumeStamina(c->stamina->GetMaxStamina() / 2.f);
    world.Step(Testing::ShippedGame::kFrame);
    EXPECT_EQ(FillOf(world, "StaminaBarFill"), standing);
    c->health->ResetIsDead();
    // The dead flag is cleared first, then the event tells the display that the player is back.
    Foundation::GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterRevive);
    world.Step(Testing::ShippedGame::kFrame);
    // The bar now catches up with the stamina spent during death; the slack allows for recharge
    // around the frame.
    EXPECT_NEAR(FillOf(world, "StaminaBarFill"), c->stamina->GetRechargeFraction(), 0.02f);
    EXPECT_LT(FillOf(world, "StaminaBarFill"), standing);
    game.Close();
}

}  // namespace
}  // namespace Duskreach::UI
