// The end of a run as a person plays it in the real scenes: the fall, the revive window, the
// end screens and the way back to the town, worked only through the keyboard and clicks on what
// is drawn. The falls themselves are the fixture's doing, dealt through the combat model.
#include "combat/health.h"
#include "engine/core/time.h"
#include "engine/save/save_store.h"
#include "foundation/shared/damage_result.h"
#include "foundation/settings/game_settings.h"
#include "assembly/game_manager.h"
#include "assembly/login_manager.h"
#include "assembly/player_account_data.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "player/character_look.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

using Testing::ClickButton;
using Testing::FindVisibleButton;
using Testing::ScreenText;
using Testing::TitleFixture;

bool Shows(TitleFixture& game, const std::string& text) { return ScreenText(game.world()).find(text) != std::string::npos; }

// From the title through the town into the tower, as a first start does it.
class RunEndFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
        game.Tap("enter");
        ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == Settings::townSceneName; }));
        ASSERT_TRUE(game.EnterTowerFromTown());  // walked to the ship captain, the first floor
        ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == Settings::runSceneName; }));
        ASSERT_TRUE(game.StepUntil([&] { return Playing(); })) << "the first floor starts and hands over the controls";
        game.Tap("escape");  // a first run offers the tower's tour: Escape skips it
        game.Frames(20);
    }

    GameManager& run() { return *GameManager::Instance(); }
    Player::Character& hero() { return *run().GetCharacter(); }
    bool Playing() {
        const GameManager* r = GameManager::Instance();
        const Player::Character* c = r ? r->GetCharacter() : nullptr;
        return c && game.Count(Settings::playingDungeonLevel) > 0 && c->playerController->inputEnabled() && !r->MessageOn();
    }

    // A blow the character cannot survive.
    void Fall() {
        Player::Character& c = hero();
        c.health->TakeDamage(Combat::DamageResult({}, c.entityStats, c.health->GetMaxHP() * 10, Combat::DamageType::Magical,
                                                  false, false, false));
        game.Frames(1);
    }

    bool Visible(std::string_view label) { return FindVisibleButton(game.world(), label).has_value(); }
    // Waits for the button to be drawn and to take a click, then clicks it.
    void ClickWhenShown(std::string_view label, float seconds = 30.f) {
        ASSERT_TRUE(game.StepUntil([&] { return Visible(label); }, seconds)) << "no \"" << label << "\" on screen:\n"
                                                                            << ScreenText(game.world());
        ASSERT_TRUE(ClickButton(game.world(), label));
        game.Frames(2);
    }

    // The end screens, read and left: the statistics, their Continue, the results and the town.
    void LeaveThroughTheEndScreens(const std::string& outcome) {
        ASSERT_TRUE(game.StepUntil([&] { return Visible("Continue"); })) << ScreenText(game.world());
        EXPECT_TRUE(Shows(game, "Run statistics"));
        EXPECT_TRUE(Shows(game, outcome)) << ScreenText(game.world());
        EXPECT_TRUE(Shows(game, "Floor reached"));
        EXPECT_TRUE(Shows(game, "Enemies defeated"));
        EXPECT_FALSE(Visible("Revive")) << "nothing of the run shows through";
        EXPECT_FALSE(Shows(game, "Cleave")) << "the HUD (the warrior's skill bar) is hidden";
        EXPECT_EQ(Engine::Time::timeScale(), 1.f);
        ClickWhenShown("Continue");
        ClickWhenShown("Skip");
        EXPECT_TRUE(Shows(game, "Run results"));
        EXPECT_FALSE(Visible("Continue")) << "the statistics are gone";
        ClickWhenShown("Return to town");
        ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == Settings::townSceneName; }));
        ASSERT_TRUE(game.StoredAccount().has_value());
        EXPECT_FALSE(game.StoredAccount()->validSaveData) << "an ended run is not offered again";
    }

    TitleFixture game;
};

// Two falls are taken up again through the window; the third ends the run.
TEST_F(RunEndFlowTest, AFallOpensTheReviveWindowAndReviveLetsTheCharacterFightOn) {
    // An unspent skill point puts its "+" buttons on the HUD.
    hero().skillManager->GainSkillUpgrade(1);
    ASSERT_TRUE(game.StepUntil([&] { return Visible("+"); }, 2.f));
    for (int revivesLeft : {2, 1}) {
        SCOPED_TRACE(revivesLeft);
        Fall();
        auto& look = *hero().object().GetComponent<Player::CharacterLook>();
        EXPECT_TRUE(look.lying()) << "the fallen character lies down";
        EXPECT_EQ(look.CurrentTint(), Player::CharacterLookDef{}.fallenTint);
        EXPECT_FALSE(hero().playerController->inputEnabled());
        EXPECT_TRUE(Shows(game, "Revives left: " + std::to_string(revivesLeft)));
        EXPECT_FALSE(Visible("Revive")) << "the window takes no tap while it fades in";
        game.Frames(20);
        EXPECT_FALSE(Visible("Give up"));
        // A pause in between gives the fallen character no controls back.
        game.Tap("escape");
        game.Tap("escape");
        EXPECT_FALSE(hero().playerController->inputEnabled());
        EXPECT_EQ(Engine::Time::timeScale(), 1.f);

        ASSERT_TRUE(game.StepUntil([&] { return Visible("Revive"); }, 2.f));
        std::vector<std::string> labels;
        for (const Testing::SeenButton& b : Testing::VisibleButtons(game.world())) labels.push_back(b.label);
        EXPECT_EQ(labels, (std::vector<std::string>{"Revive", "Give up"})) << "the window is modal";
        ClickWhenShown("Revive");
        EXPECT_FALSE(Visible("Revive")) << "one press per opening";
        ASSERT_TRUE(game.StepUntil([&] { return hero().playerController->inputEnabled(); }, 10.f));
        EXPECT_GT(hero().health->GetCurrentHp(), 0);
        EXPECT_FALSE(hero().deathAnnounced());
        EXPECT_FALSE(look.lying());
        EXPECT_NE(look.CurrentTint(), Player::CharacterLookDef{}.fallenTint);

        // Back in the fight: the keys move the character again.
        const Engine::Vec3 before = hero().object().position();
        game.keyboard().Press("d");
        game.Frames(30);
        game.keyboard().Release("d");
        game.Frames(1);
        EXPECT_GT(hero().object().position().x, before.x + 0.2f);
    }

    Fall();
    game.Frames(70);
    EXPECT_FALSE(Visible("Revive")) << "no revive is left";
    LeaveThroughTheEndScreens("Defeat");
}

TEST_F(RunEndFlowTest, GivingUpInTheReviveWindowEndsTheRunThroughItsScreens) {
    Fall();
    ClickWhenShown("Give up");
    EXPECT_FALSE(Visible("Revive"));
    ASSERT_TRUE(game.StepUntil([&] { return Shows(game, "GAME OVER"); }));
    LeaveThroughTheEndScreens("Defeat");
}

// Escape, the settings window's quit and its Yes: the end screens and the town, whether the
// character stands or has fallen with the revive window up.
TEST_F(RunEndFlowTest, QuittingFromThePauseMenuReachesTheEndScreensAndTheTown) {
    for (bool fallen : {false, true}) {
        SCOPED_TRACE(fallen ? "fallen" : "standing");
        if (game.activeScene() != Settings::runSceneName) {
            ASSERT_TRUE(game.EnterTowerFromTown());  // walked to the ship captain, the first floor
            ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == Settings::runSceneName; }));
            ASSERT_TRUE(game.StepUntil([&] { return Playing(); }));
        }
        if (fallen) {
            Fall();
            ASSERT_TRUE(game.StepUntil([&] { return Visible("Revive"); }, 2.f));
        }
        game.Tap("escape");
        EXPECT_EQ(Engine::Time::timeScale(), 0.f) << "the pause menu stops the run";
        ClickWhenShown("Quit run");
        ClickWhenShown("Yes");
        game.Frames(30);
        EXPECT_FALSE(Visible("Quit run")) << "the settings window closed";
        EXPECT_FALSE(GameSettings::Instance().SettingsOpened());
        EXPECT_FALSE(Visible("Revive"));
        LeaveThroughTheEndScreens("Defeat");
        game.Frames(10);
    }
}

// A store as an earlier session left it, with a run that can be continued.
void WriteStoredRun(const TitleFixture& game) {
    PlayerAccountData account = TitleFixture::ReturningAccount();
    account.validSaveData = true;
    account.towerSaveData.floor = 1;
    account.towerSaveData.validSave = true;
    ASSERT_TRUE(game.WriteAccount(account));
}

TEST(TitleQuitRunTest, ARunQuitOnTheTitleStaysQuitAfterTheNextStart) {
    TitleFixture game;
    WriteStoredRun(game);
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    ASSERT_TRUE(game.StepUntil([&] { return FindVisibleButton(game.world(), "Quit run").has_value(); }));
    EXPECT_TRUE(FindVisibleButton(game.world(), "Continue").has_value());
    ASSERT_TRUE(ClickButton(game.world(), "Quit run"));
    ASSERT_TRUE(game.StepUntil([&] { return FindVisibleButton(game.world(), "Yes").has_value(); }));
    ASSERT_TRUE(ClickButton(game.world(), "Yes"));
    game.Frames(30);
    EXPECT_TRUE(FindVisibleButton(game.world(), "Start").has_value());
    ASSERT_TRUE(game.StoredAccount().has_value());
    EXPECT_FALSE(game.StoredAccount()->validSaveData);
    EXPECT_FALSE(game.StoredAccount()->towerSaveData.validSave);
    EXPECT_EQ(game.StoredAccount()->unlockedCharacters, std::vector<std::string>{"Warrior"}) << "the rest of the account stays";

    game.Restart();
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    ASSERT_TRUE(game.StepUntil([&] { return FindVisibleButton(game.world(), "Start").has_value(); }));
    EXPECT_FALSE(FindVisibleButton(game.world(), "Continue").has_value());
    EXPECT_FALSE(FindVisibleButton(game.world(), "Quit run").has_value());
}

}  // namespace
}  // namespace Duskreach::Foundation
