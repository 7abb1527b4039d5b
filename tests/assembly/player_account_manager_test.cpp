#include "assembly/player_account_manager.h"

#include "engine/assets/assets.h"
#include "engine/save/save_store.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/player_account_data.h"
#include "foundation/shared/settings.h"
#include "player/character_details_so.h"
#include "support/log_capture.h"
#include "support/run_fixture.h"
#include "support/shipped_game.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Testing::RunFixture;

PlayerAccountData Read(const std::string& text) {
    PlayerAccountData record;
    EXPECT_TRUE(Engine::FromJsonText(text, record)) << text;
    return record;
}

class PlayerAccountManagerTest : public ::testing::Test {
protected:
    void SetUp() override { game.EnterTitle(); }
    PlayerAccountManager& account() { return game.account(); }
    RunFixture game;
};

TEST_F(PlayerAccountManagerTest, TheRecordKeepsItsKeysInOrder) {
    const Engine::Json json = *Engine::ParseJson(account().OnSave());
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"unlockedCharacters", "currentCharacterId", "tester", "firstLoad",
                                              "validSaveData", "townTutorialDone", "towerTutorialDone", "towerSaveData"}));
    EXPECT_EQ(json["currentCharacterId"], "Warrior");
    EXPECT_EQ(json["unlockedCharacters"], Engine::Json::array({"Warrior"}));
    EXPECT_TRUE(json["towerSaveData"].is_object());
}

TEST_F(PlayerAccountManagerTest, TheFirstStartUnlocksTheWarriorAndSavesANullCurrentId) {
    const PlayerAccountData first = Read(game.SavedAccount());
    EXPECT_EQ(first.unlockedCharacters, std::vector<std::string>{"Warrior"});
    EXPECT_FALSE(first.currentCharacterId.has_value()) << "the selection completes after that save";
    EXPECT_TRUE(first.firstLoad);
    EXPECT_EQ(account().CurrentCharacter->characterID, "Warrior");
    EXPECT_EQ(game.Count(Settings::currentCharacterSet), 1);
}

TEST_F(PlayerAccountManagerTest, AnEmptyOrMissingCurrentIdSelectsTheWarrior) {
    for (std::string text : {R"({"unlockedCharacters":["Warrior","Mage"],"currentCharacterId":null})",
                             R"({"unlockedCharacters":["Warrior","Mage"],"currentCharacterId":""})"}) {
        account().ChangeCharacter("Mage");
        ASSERT_EQ(account().CurrentCharacter->characterID, "Mage");
        account().OnLoad(text);
        game.Frames(1);
        EXPECT_EQ(account().CurrentCharacter->characterID, "Warrior") << text;
        EXPECT_EQ(account().unlockedCharacters, (std::vector<std::string>{"Warrior", "Mage"}));
    }
}

TEST_F(PlayerAccountManagerTest, AnUnknownIdIsLoggedAndKeepsTheCurrentClass) {
    Testing::LogCapture log;
    game.ClearEvents();
    account().OnLoad(R"({"unlockedCharacters":["Warrior"],"currentCharacterId":"Bard"})");
    EXPECT_EQ(game.Count(Settings::playerAccDataLoaded), 1) << "05 comes at once";
    game.Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Character not found with ID: Bard"));
    EXPECT_EQ(account().CurrentCharacter->characterID, "Warrior");
    EXPECT_EQ(game.Count(Settings::currentCharacterSet), 0);
}

TEST_F(PlayerAccountManagerTest, UnlockingTwiceLogsAndAnnouncesOnce) {
    std::vector<std::string> unlocked;
    Engine::Connections listening;
    listening += GameStaticEvents::OnCharacterUnlocked.Subscribe([&](const std::string& id) { unlocked.push_back(id); });
    Testing::LogCapture log;
    account().UnlockCharacter("Mage");
    account().UnlockCharacter("Mage");
    EXPECT_EQ(unlocked, std::vector<std::string>{"Mage"});
    EXPECT_TRUE(log.Contains("Unlocking character: Mage with ID: Mage"));
    EXPECT_EQ(log.Count("Character already unlocked."), 1);
    listening.Clear();
}

TEST_F(PlayerAccountManagerTest, TheTownClearsTheFirstLoadAndDropsAnUnfinishedRun) {
    game.world().scenes().Load(Settings::townSceneName);
    account().OnLoad(R"({"unlockedCharacters":["Warrior"],"currentCharacterId":"Warrior","firstLoad":true,
                        "validSaveData":true,"towerSaveData":{"floor":2,"validSave":true}})");
    EXPECT_FALSE(account().HasTowerSavedData);
    const PlayerAccountData saved = Read(account().OnSave());
    EXPECT_FALSE(saved.firstLoad);
    EXPECT_FALSE(saved.validSaveData);
    EXPECT_EQ(saved.towerSaveData, TowerSaveData{});
}

TEST_F(PlayerAccountManagerTest, ASaveOnTheTitleKeepsTheRunThatCanBeContinued) {
    account().OnLoad(R"({"unlockedCharacters":["Warrior"],"currentCharacterId":"Warrior","firstLoad":false,
                        "validSaveData":true,"towerSaveData":{"floor":2,"revivesLeft":1,"validSave":true}})");
    ASSERT_TRUE(account().HasTowerSavedData);
    const PlayerAccountData saved = Read(account().OnSave());
    EXPECT_TRUE(saved.validSaveData);
    EXPECT_EQ(saved.towerSaveData.floor, 2);
    EXPECT_EQ(saved.towerSaveData.revivesLeft, 1);
}

// The record is written without its document (the run record where it is kept) but to the
// document's text, byte for byte, whatever the run record holds.
TEST_F(PlayerAccountManagerTest, TheSavedTextIsTheRecordsDocument) {
    const char* records[] = {
        R"({"unlockedCharacters":[],"currentCharacterId":"Warrior","validSaveData":true,"towerSaveData":{"validSave":true}})",
        R"({"unlockedCharacters":["Warrior","M\u00e9ag\u4e2d\"e\""],"currentCharacterId":"Warrior","firstLoad":false,
            "validSaveData":true,"towerTutorialDone":true,
            "towerSaveData":{"floor":2147483647,"revivesLeft":1,"rozuvovPicked":-2147483648,"biome":3,
              "biomeShiftChance":0.1,"runSeed":4294967295,"validSave":true,
              "bagContent":{"NumberOfRows":1,"NumberOfColumns":2,"InventoryName":"B\u00e4g","ContentType":["",""],
                            "ContentInstance":["",""],"ContentQuantity":[0,0]},
              "runStatisticData":{"gameTime":1e9,"gameScore":9000000000,"floorsClearTime":{"0":1.5},"passivePicks":{}},
              "characterRunData":{"characterExp":5,"skillModifications":{"A":["a","\u00e9"]},
                "skillUpgrades":{"B":{"skillDamageParameters":{"baseDamage":1.25,"ranged":true},"n":null,"l":[],
                                         "big":18446744073709551615,"low":-9223372036854775808}},
                "skillModificationPhases":{"A":1},"passivesAcquired":{"P\u00e9":"x"},
                "passiveProgress":{"kept":{"deep":[1,2.5,"s",{}]}}}}})",
    };
    for (const char* record : records) {
        account().OnLoad(record);
        ASSERT_TRUE(account().HasTowerSavedData) << record;
        const std::string text = account().OnSave();
        EXPECT_EQ(text, Engine::ToJsonText(Engine::Json(Read(text)))) << record;
        EXPECT_NE(text.find(R"("validSave":true)"), std::string::npos) << "the run is kept: " << text;
    }
}

// A run of another class entered straight from a first start (nothing saved yet): its first save
// unlocks the Warrior and keeps the run's class. It used to ask for the Warrior, which the run
// scene has unloaded.
TEST(PlayerAccountFirstSaveTest, AFirstSaveInARunOfAnotherClassKeepsThatClass) {
    Testing::ShippedGame game;
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun("Ranger");
    game.world().StepFrames(5, Testing::ShippedGame::kFrame);
    PlayerAccountManager& account = PlayerAccountManager::Instance();
    ASSERT_TRUE(account.FirstLoad);
    ASSERT_TRUE(account.unlockedCharacters.empty());
    Testing::LogCapture log;
    Engine::SaveSystem::Save();
    game.world().StepFrames(5, Testing::ShippedGame::kFrame);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Character not found"));
    ASSERT_TRUE(account.CurrentCharacter);
    EXPECT_EQ(account.CurrentCharacter->characterID, "Ranger");
    EXPECT_EQ(account.unlockedCharacters, std::vector<std::string>{"Warrior"});
}

TEST(PlayerAccountLoadFailedTest, MalformedAccountJsonFailsTheLoadAndStopsSaving) {
    RunFixture game;
    {
        Engine::SaveStore store(game.storeFile());
        store.Set(Engine::SaveStore::kSceneIndependent, "TestPlayerID", R"({"unlockedCharacters":["Warrior"],"firstLoad":)");
        ASSERT_TRUE(store.Write());
    }
    const std::string before = game.SavedAccount();
    Testing::LogCapture log;
    PlayerAccountManager& account = PlayerAccountManager::Instance();
    account.HasTowerSavedData = true;
    game.world().scenes().Load(Settings::loginSceneName);
    Engine::SaveSystem::Load();
    EXPECT_FALSE(account.HasTowerSavedData);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Error loading Account Data: "));
    EXPECT_EQ(game.Count("store:LoadFailed"), 1);
    EXPECT_EQ(game.Count(Settings::loadFailed), 1) << "relayed onto the string channel";
    EXPECT_TRUE(account.loadFailed());

    Engine::SaveSystem::Save();
    EXPECT_EQ(game.SavedAccount(), before) << "the unreadable record is kept as it is";
}

TEST(PlayerAccountAssetsTest, LeavingTheRunReloadsTheClassesAndAFailedOneDoesNotBlock) {
    RunFixture game;
    game.EnterTitle();
    PlayerAccountManager& account = game.account();
    game.LoadRunScene();
    EXPECT_EQ(account.charactersGuid.size(), 1u) << "only the current class stays loaded in the run";

    account.characterIds.push_back("Missing");
    Testing::LogCapture log;
    GameStaticEvents::InvokeGameEvent(Settings::sceneChanging);
    EXPECT_FALSE(account.CharacterAssetLoaded);
    ASSERT_TRUE(game.StepUntil([&] { return account.CharacterAssetLoaded; }, 2.f));
    EXPECT_EQ(account.charactersGuid.size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Missing"));
}

}  // namespace
}  // namespace Duskreach::Foundation
