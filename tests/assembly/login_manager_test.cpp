/*
 * Plays the title screen from its start to the loading of the town or the run and checks labels,
 * keyboard focus, language and the number of saves on the way. A test that needs a stored run
 * writes the record before the game starts, since the title picks its labels from it. Each test
 * then waits until the buttons are shown before it acts, because they appear only after loading.
 * Input comes as key presses, as button events or as direct calls to the title, and fades are
 * given 30 frames to finish.
 */
#include "assembly/login_manager.h"

#include "engine/canvas/focus_navigator.h"
#include "engine/save/save_store.h"
#include "foundation/text/locale_preloader.h"
#include "assembly/player_account_manager.h"
#include "foundation/ads/ads_manager.h"
#include "support/log_capture.h"
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Testing::TitleFixture;

std::string Label(const Engine::Handle<Engine::Text>& text) { return text ? text->text() : "<none>"; }

// Call this before Start. The record is no first load and holds a valid tower save, which together
// make the title offer Continue and keep the start press from saving.
void StoreValidRun(TitleFixture& game) {
    Engine::SaveStore store(game.storeFile());
    store.Set(Engine::SaveStore::kSceneIndependent, "TestPlayerID",
              R"({"unlockedCharacters":["Warrior"],"currentCharacterId":"Warrior","tester":false,"firstLoad":false,)"
              R"("validSaveData":true,"townTutorialDone":false,"towerTutorialDone":false,)"
              R"("towerSaveData":{"floor":1,"revivesLeft":2,"validSave":true}})");
    ASSERT_TRUE(store.Write());
}

TEST(LoginManagerTest, AFirstStartOffersStartAndSavesOnceBeforeTheTown) {
    TitleFixture game;
    Testing::LogCapture log(Engine::LogLevel::Info);
    game.Start();
    LoginManager* title = game.title();
    ASSERT_NE(title, nullptr);
    // Start returns while the title is still loading, so the buttons must not be there yet.
    EXPECT_FALSE(title->buttonsShown());
    ASSERT_TRUE(game.StepUntil([&] { return title->buttonsShown(); }));
    // The buttons waited for the interface atlas and every table.
    EXPECT_EQ(game.Count("UIAtlasLoaded"), 1);
    EXPECT_TRUE(LocalePreloader::Ready());
    EXPECT_EQ(Label(title->startText), "Start");
    EXPECT_EQ(Label(title->quitText), "Quit");
    // Showing the title writes nothing; the one save counted further down belongs to the start
    // press.
    EXPECT_EQ(game.Count("store:Save"), 0);

    game.Tap("enter");
    ASSERT_TRUE(title->sceneLoadStarted());
    EXPECT_FALSE(title->startButton->interactable());
    title->LoadTown();  // a second press loads nothing twice
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    // The log line and the store are counted separately. Both stay at one although the town was
    // asked for twice, so the second request neither saved nor loaded.
    EXPECT_EQ(log.Count("First Load: saving."), 1);
    EXPECT_EQ(game.Count("store:Save"), 1);
    EXPECT_TRUE(std::filesystem::exists(game.storeFile()));
}

TEST(LoginManagerTest, AStoredRunOffersContinueAndQuitRunTurnsTheButtonsBack) {
    TitleFixture game;
    StoreValidRun(game);
    game.Start();
    LoginManager* title = game.title();
    ASSERT_TRUE(game.StepUntil([&] { return title->buttonsShown(); }));
    EXPECT_EQ(Label(title->startText), "Continue");
    EXPECT_EQ(Label(title->quitText), "Quit run");

    // The button only opens the question. The run is kept until QuitRun is called below, which is
    // the answer Yes.
    title->quitButton->onClick.Invoke();
    // Gives the fade time to end, so that the alpha can be compared with exactly 1.
    game.Frames(30);
    EXPECT_TRUE(title->quitConfirmCanvGr->object().activeSelf());
    EXPECT_FLOAT_EQ(title->quitConfirmCanvGr->alpha, 1.f);
    EXPECT_TRUE(title->quitConfirmCanvGr->blocksRaycasts);

    title->QuitRun();
    game.Frames(30);
    EXPECT_FALSE(title->quitConfirmCanvGr->object().activeSelf());
    EXPECT_EQ(Label(title->startText), "Start");
    EXPECT_EQ(Label(title->quitText), "Quit");
    EXPECT_EQ(game.Count("store:Save"), 1) << "the quit run is saved at once";
    title->startButton->onClick.Invoke();
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    // Still the one save made by quitting. The stored record says it is not a first load, and
    // quitting the run does not change that.
    EXPECT_EQ(game.Count("store:Save"), 1) << "not a first start: the start press saves nothing";
}

TEST(LoginManagerTest, ContinueGoesStraightIntoTheRunBehindTheTowerPicture) {
    TitleFixture game;
    StoreValidRun(game);
    game.Start();
    LoginManager* title = game.title();
    ASSERT_TRUE(game.StepUntil([&] { return title->buttonsShown(); }));
    game.Tap("enter");
    ASSERT_TRUE(title && title->loadingScreen);
    // The picture arrives some time after the key press, so the test waits for it before reading
    // its name.
    ASSERT_TRUE(game.StepUntil([&] { return title->loadingScreen->sprite().has_value(); }, 2.f));
    EXPECT_EQ(title->loadingScreen->sprite()->name, "ToTower");
    // The same key on the same button leads to the town on a first start; the valid tower save is
    // what sends it to the run.
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "MainGameScene"; }));
}

TEST(LoginManagerTest, TheLanguageListHasTheFirstLanguageOnceMoreAndFollowsAChange) {
    TitleFixture game;
    game.Start();
    LoginManager* title = game.title();
    ASSERT_TRUE(game.StepUntil([&] { return title->buttonsShown(); }));
    const auto& options = title->languageDropdown->options();
    // With n languages the list has n + 1 entries: 0 to n - 1 are the languages in order, and
    // entry n shows the first one again.
    ASSERT_EQ(options.size(), Engine::Localization::Locales().size() + 1);
    EXPECT_EQ(options.back(), options.front());

    title->languageDropdown->SetValue(2);  // as a pick in the list
    EXPECT_EQ(Engine::Localization::SelectedLocale().code, "de");
    EXPECT_EQ(title->languageDropdown->value(), 2);
    // Picking the extra entry also moves the list's own value back to 0, so the value read
    // afterwards is not the one that was set.
    title->languageDropdown->SetValue(static_cast<int>(options.size()) - 1);
    EXPECT_EQ(Engine::Localization::SelectedIndex(), 0) << "the extra last entry is the first language";
    EXPECT_EQ(title->languageDropdown->value(), 0);
    EXPECT_EQ(Label(title->startText), "Start");
}

TEST(LoginManagerTest, TheCommunityLineAndTheConsentQuestionFollowALanguageChange) {
    TitleFixture game;
    game.Start();
    LoginManager* title = game.title();
    ASSERT_TRUE(game.StepUntil([&] { return title->buttonsShown(); }));
    // The line is typed out bit by bit. Waiting for the prompt to take clicks as well makes sure
    // the whole text is there before it is kept for comparison.
    ASSERT_TRUE(game.StepUntil([&] { return !Label(title->communityText).empty() && title->communityPrompt->blocksRaycasts; }, 20.f))
        << "typed out";
    AdsManager* ads = AdsManager::TryInstance();
    ASSERT_NE(ads, nullptr);
    const Engine::Text* accept = ads->acceptToggle->object().GetComponentInChildren<Engine::Text>(true);
    ASSERT_NE(accept, nullptr);
    // Kept as copies, because the widgets' own texts are about to change.
    const std::string community = Label(title->communityText), consent = accept->text();

    title->languageDropdown->SetValue(2);
    ASSERT_EQ(Engine::Localization::SelectedLocale().code, "de");
    game.Frames(1);
    // Both checks are needed. Equality with the table alone would also hold if the lookup still
    // gave the old language, and a difference alone would accept any other text. One frame is
    // enough for the full line, so it is not typed out again.
    EXPECT_NE(Label(title->communityText), community);
    EXPECT_EQ(Label(title->communityText), Engine::Localization::GetString("UI_Strings", "JoinDiscord"));
    EXPECT_NE(accept->text(), consent);
    EXPECT_EQ(accept->text(), Engine::Localization::GetString("UI_Strings", "AdsConsentAccept"));
}

// The label of the widget the keyboard is on ("" when none).
std::string Focused(TitleFixture& game) {
    Engine::Selectable* s = game.world().GetService<Engine::FocusNavigator>().focused();
    if (!s) return "";
    // A widget without a label is known by the name of its object, so a failed comparison still
    // tells where the focus went.
    if (auto* label = s->object().GetComponentInChildren<Engine::Text>()) return label->text();
    return s->object().name();
}

TEST(LoginManagerTest, WithTheLanguageListOpenReturnPicksALanguageAndStartsNothing) {
    TitleFixture game;
    game.Start();
    LoginManager* title = game.title();
    ASSERT_TRUE(game.StepUntil([&] { return title->buttonsShown(); }));
    // The focus is read one frame after the buttons are shown, which gives the navigator time to
    // settle on Start.
    game.Frames(1);
    EXPECT_EQ(Focused(game), "Start");
    game.Tap("upArrow");
    ASSERT_EQ(Focused(game), "English") << "up from Start is the language list";
    game.Tap("enter");
    ASSERT_TRUE(title->languageDropdown->IsExpanded());
    // The open list begins on the current language, entry 0, so one step down and Return choose
    // entry 1.
    game.Tap("downArrow");
    game.Tap("enter");
    game.Frames(30);
    EXPECT_FALSE(title->languageDropdown->IsExpanded());
    EXPECT_EQ(Engine::Localization::SelectedIndex(), 1);
    EXPECT_FALSE(title->sceneLoadStarted()) << "Return went to the list, not to Start";
    EXPECT_EQ(game.activeScene(), "LoginScene");
    // Compared with the caption as it is now, because the language has just changed and "English"
    // would no longer fit.
    EXPECT_EQ(Focused(game), title->languageDropdown->captionText()->text()) << "back on the list's button";
}

TEST(LoginManagerTest, TheQuitRunQuestionCoversTheTitleAndTakesTheKeys) {
    TitleFixture game;
    StoreValidRun(game);
    game.Start();
    LoginManager* title = game.title();
    ASSERT_TRUE(game.StepUntil([&] { return title->buttonsShown(); }));
    game.Frames(1);
    game.Tap("downArrow");
    ASSERT_EQ(Focused(game), "Quit run");
    game.Tap("enter");
    game.Frames(30);
    EXPECT_EQ(Focused(game), "No") << "the question is on top and starts on No";
    // Continue still exists beneath the question; it just no longer counts as visible, so a player
    // could not press it.
    EXPECT_FALSE(Testing::FindVisibleButton(game.world(), "Continue")) << "the question covers the title";
    EXPECT_TRUE(Testing::FindVisibleButton(game.world(), "Yes"));
    // Without the question, up from Quit run would lead to another button of the title. Here the
    // focus has to stay where it is.
    game.Tap("upArrow");
    EXPECT_EQ(Focused(game), "No") << "the keys stay in the question";

    game.Tap("escape");
    game.Frames(30);
    EXPECT_FALSE(title->quitConfirmCanvGr->object().activeSelf()) << "Escape answers No";
    // The label is still Continue, so answering No has left the run alone.
    EXPECT_EQ(Label(title->startText), "Continue");
    EXPECT_EQ(Focused(game), "Quit run") << "back where the keyboard was";

    // Relies on the focus having returned to Quit run: Return opens the question a second time,
    // again on No, and Yes lies to its left.
    game.Tap("enter");
    game.Frames(30);
    game.Tap("leftArrow");
    ASSERT_EQ(Focused(game), "Yes");
    game.Tap("enter");
    game.Frames(30);
    EXPECT_FALSE(title->quitConfirmCanvGr->object().activeSelf());
    EXPECT_EQ(Label(title->startText), "Start");
    // The Return that answered Yes must not also reach the start button beneath and begin a game.
    EXPECT_FALSE(title->sceneLoadStarted());
}

}  // namespace
}  // namespace Duskreach::Foundation
