/*
 * Plays the assembled game headless, from the title through the town and the tower to the end
 * screens, and checks the scenes, sounds, saved account and combat parts on the way. Nothing moves
 * unless the world is stepped, so a test triggers something, steps until a condition holds, and
 * asserts that wait when later lines depend on it. Managers are reached through their static
 * Instance(), and those of the run scene go away with it, so they are fetched again after a scene
 * change. Tests on shipped data use ShippedGame or TitleFixture, the others RunFixture.
 */
#include "assembly/game_scenes.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_entity.h"
#include "combat/combat_feedback.h"
#include "combat/condition_damage_handler.h"
#include "combat/contact_damage_dealer.h"
#include "combat/contact_damage_receiver.h"
#include "combat/damage_source.h"
#include "combat/element_handler.h"
#include "combat/health.h"
#include "combat/motion_handler.h"
#include "combat/reaction.h"
#include "combat/stamina.h"
#include "dungeon/biome_manager.h"
#include "dungeon/room.h"
#include "engine/assets/assets.h"
#include "engine/save/save_system.h"
#include "combat/combat_events.h"
#include "combat/utils.h"
#include "engine/audio/audio_source.h"
#include "foundation/shared/biome.h"
#include "foundation/settings/game_settings.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/audio/music_manager.h"
#include "foundation/pools/pool_manager.h"
#include "assembly/game_manager.h"
#include "assembly/login_manager.h"
#include "assembly/player_account_data.h"
#include "assembly/player_account_manager.h"
#include "foundation/feedback/screen_shake_manager.h"
#include "foundation/audio/sound_effect.h"
#include "foundation/shared/settings.h"
#include "assembly/tower_save_manager.h"
#include "meta/statistics_manager.h"
#include "meta/town_scene_manager.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "player/character_skill_manager.h"
#include "player/character_details_so.h"
#include "support/log_capture.h"
#include "support/run_fixture.h"
#include "support/shipped_game.h"
#include "support/temp_folder.h"
#include "support/title_fixture.h"
#include "ui/game_tips.h"
#include "ui/revive_menu_ui.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

using Testing::RunFixture;

TEST(GameScenesTest, TheThreeScenesAreRegistered) {
    RunFixture game;
    for (std::string_view scene : {Settings::loginSceneName, Settings::townSceneName, Settings::runSceneName})
        EXPECT_TRUE(game.world().scenes().Has(scene)) << scene;
    // Has only shows that a name is known. Loading the town also builds it, which is what brings
    // its manager into being.
    game.world().scenes().Load(Settings::townSceneName);
    EXPECT_NE(Meta::TownSceneManager::Instance(), nullptr);
}

// The real run scene shows a tip of the designer's list on the floor loading screen and takes it
// away when the floor fades in.
TEST(GameScenesTest, TheFloorLoadingScreenShowsAGameplayTipUntilTheFloorFadesIn) {
    RunFixture game;
    game.EnterTitle();
    game.LoadRunScene();
    UI::GameTips* tips = game.run().gameTips.get();
    ASSERT_NE(tips, nullptr);
    ASSERT_FALSE(tips->tips.empty()) << "read from the designer data";
    // Visibility is asked of the whole hierarchy here, so a tip under an inactive parent does not
    // pass. The later check for its absence asks the group's own flag, so a parent being switched
    // off cannot pass for the tip being taken away.
    ASSERT_TRUE(game.StepUntil([&] { return tips->canvasGroup->object().activeInHierarchy(); }));
    const std::string shown = tips->text->text();
    EXPECT_FALSE(shown.empty());
    // Searching backwards from position 0 can only match at the very start: a raw key such as
    // "Tip_3" gives 0 and fails, while a sentence with "Tip_" further on still gives npos.
    EXPECT_EQ(shown.rfind("Tip_", 0), std::string::npos) << "a text, not its key: " << shown;
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) > 0; }));
    EXPECT_FALSE(tips->canvasGroup->object().activeSelf()) << "gone once the floor faded in";
    EXPECT_NE(ScreenShakeManager::Instance(), nullptr) << "the run scene has its shaker too";
}

// Every biome a floor can be in has its loading picture in the shipped list (Zenith had none, so
// each run that reached it logged an error on its loading screen).
TEST(GameScenesTest, EveryBiomeHasAShippedLoadingPicture) {
    Testing::ShippedGame game;
    ASSERT_TRUE(game.EnterTitle());
    // The capture begins after the title is up, so the count at the end covers only the requests
    // made in the loop.
    Testing::LogCapture log;
    // The biomes are walked by casting 0 to kBiomeCount - 1, so the enum has to stay contiguous
    // from zero for each one to be covered.
    for (int b = 0; b < Dungeon::kBiomeCount; ++b) {
        const std::string name(Dungeon::BiomeName(static_cast<Dungeon::Biome>(b)));
        const Engine::Sprite* shown = nullptr;
        // The picture comes back through the callback, which may run some frames after the
        // request, hence the three steps before looking. A null afterwards means that no call came
        // or that it brought no sprite.
        GameStaticEvents::RequestLoadScreenEvent(name, [&shown](const Engine::Sprite* p) { shown = p; });
        for (int i = 0; i < 3; ++i) game.world().Step(Testing::ShippedGame::kFrame);
        EXPECT_NE(shown, nullptr) << name;
        GameStaticEvents::ReleaseLoadingScreenEvent(name);
    }
    EXPECT_EQ(log.Count("Failed to load loading screen"), 0);
}

// Whether a pooled sound object is playing that clip at this moment.
bool SoundPlaying(Engine::World& world, std::string_view clip) {
    // Which pooled object gets a clip is up to the pool, so all of them are searched rather than
    // one being remembered.
    for (SoundEffect* effect : world.FindObjectsOfType<SoundEffect>()) {
        const Engine::AudioSource* source = effect->audioSource.get();
        // A source or its clip may be null, and the order of the && terms tests each before it is
        // used. A source that still holds the clip but has stopped does not count.
        if (source && source->isPlaying() && source->clip() && source->clip()->name() == clip) return true;
    }
    return false;
}

// The run as a player hears it, on the shipped data: the biome's floor music, the revive's two
// sounds, the death cue, the defeat music of the end screens; then a quit run's sound.
TEST(GameScenesTest, TheRunIsHeardThroughItsSoundsAndMusic) {
    Testing::TitleFixture game;
    game.Start();
    ASSERT_TRUE(game.StepUntil([&] { return game.title() && game.title()->buttonsShown(); }));
    // The key is tapped only once the title's buttons are shown, because the town is reached
    // through them.
    game.Tap("enter");
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    ASSERT_TRUE(game.EnterTowerFromTown());  // walked to the ship captain, the first floor
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) > 0; }));
    MusicManager* music = MusicManager::Instance();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return music->currentAudioClip() == "Music/Castle/Ambient"; }))
        << "the first floor plays its biome's ambient tune, not " << music->currentAudioClip();

    GameManager* run = GameManager::Instance();
    Player::Character* character = run->GetCharacter();
    ASSERT_NE(character, nullptr);
    // The death is raised directly on the character's combat events, so no enemy or damage is
    // needed to reach the revive menu.
    character->combatEvents->InvokeDestroyEvent(true, 0);
    run->reviveMenu->ReviveButton();
    // The sounds are short, so each is caught while it plays instead of being looked for
    // afterwards. The limits of 0.5 and 1.5 seconds also fail a sound that starts too late.
    EXPECT_TRUE(game.StepUntil([&] { return SoundPlaying(game.world(), "Sfx/Revive"); }, 0.5f));
    EXPECT_TRUE(game.StepUntil([&] { return SoundPlaying(game.world(), "Sfx/ReviveImpact"); }, 1.5f));
    // The revive has to be finished before the character is made to die again, so the next step
    // waits for its event.
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::characterRevive) > 0; }));

    // The first pass dies and revives, which brings the revive count to 2 and explains the "> 1".
    // The second pass dies and is left dead. Together with the death above that makes three deaths
    // and two revives, after which the run is lost.
    for (int death = 0; death < 2; ++death) {
        character->combatEvents->InvokeDestroyEvent(true, 0);
        if (death == 0) {
            run->reviveMenu->ReviveButton();
            ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::characterRevive) > 1; }));
        }
    }
    // No frame is stepped between the last death and these two checks, so the state and the death
    // cue must change within the event call itself. The defeat music follows only when the end
    // menu opens.
    ASSERT_EQ(run->gameState, GameState::GameLost);
    EXPECT_EQ(music->currentAudioClip(), "Music/DeathCue");
    ASSERT_TRUE(game.StepUntil([&] { return run->inEndGameMenu; }));
    EXPECT_EQ(music->currentAudioClip(), "Music/Defeat");

    // The next run is quit from the settings: the quit sound, and the defeat music again.
    run->StatisticsContinueButton();
    game.Frames(5);
    run->EndRun();
    ASSERT_TRUE(game.StepUntil([&] { return game.activeScene() == "TownScene"; }));
    game.Frames(10);
    // The first run already left a count for the floor event. Without clearing it, the wait below
    // would succeed at once, before the second run's floor had started.
    game.ClearEvents();
    ASSERT_TRUE(game.EnterTowerFromTown());  // walked to the ship captain, the first floor
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) > 0; }));
    // Quitting works through the settings only while a run is on, so the floor has to be playing
    // first.
    GameSettings::Instance().QuitRun();
    EXPECT_TRUE(game.StepUntil([&] { return SoundPlaying(game.world(), "Sfx/QuitRun"); }, 0.5f));
    // The manager is fetched anew, since the run pointer above belonged to the first run's scene,
    // which is gone.
    ASSERT_TRUE(game.StepUntil([&] { return GameManager::Instance()->inEndGameMenu; }));
    EXPECT_EQ(MusicManager::Instance()->currentAudioClip(), "Music/Defeat");
}

// One whole run, headless: a new run, two floors, the game closed and continued on the saved
// floor, the tower won and the way back to the town.
TEST(GameScenesTest, AWholeRunIsPlayedSavedContinuedAndEnded) {
    RunFixture game(4);
    game.EnterTitle();
    game.EnterRun(0);
    // GetCurrentFloor counts from one, while the saved floor and currentDungeonFloor count from
    // zero. The third floor is therefore 3 here and 2 in the stored record and right after
    // restoring.
    EXPECT_EQ(game.run().GetCurrentFloor(), 1);

    game.ClearFloor();
    ASSERT_EQ(game.run().gameState, GameState::LevelCompleted);
    ASSERT_TRUE(game.StepUntil([&] { return !game.run().MessageOn(); }));
    game.AdvanceFloor();
    // The upgrades and the 15 are set before the next AdvanceFloor because that call writes the
    // save. Set after it, they would be missing from the record read back below.
    game.run().GetCharacter()->skillManager->GainSkillUpgrade(2);
    Meta::StatisticsManager::Instance()->runRozuvovGained = 15;
    game.ClearFloor();
    ASSERT_TRUE(game.StepUntil([&] { return !game.run().MessageOn(); }));
    game.AdvanceFloor();
    ASSERT_EQ(game.run().GetCurrentFloor(), 3);
    const float playedTime = game.run().GetGameTime();

    // The floor advance saved the run; the game is closed without any further save.
    PlayerAccountData stored;
    ASSERT_TRUE(Engine::FromJsonText(game.SavedAccount(), stored));
    EXPECT_TRUE(stored.validSaveData);
    EXPECT_EQ(stored.towerSaveData.floor, 2);
    EXPECT_EQ(stored.towerSaveData.characterRunData.availableSkillUpgrades, 2);
    EXPECT_EQ(stored.towerSaveData.rozuvovPicked, 15);
    game.Restart();

    game.EnterTitle();
    ASSERT_TRUE(game.account().HasTowerSavedData) << "Continue is offered";
    // The scene is loaded without EnterRun, so the floor, the statistics and the upgrades can come
    // only from the saved account.
    game.LoadRunScene();
    game.Frames(1);
    EXPECT_EQ(game.run().currentDungeonFloor, 2) << "restored at the scene start";
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(Settings::playingDungeonLevel) == 1; }));
    EXPECT_EQ(game.run().gameState, GameState::PlayingLevel);
    EXPECT_EQ(game.run().GetCurrentFloor(), 3);
    // The time is compared with "at least", because the clock goes on from the saved value while
    // the floor loads. A clock restarted at zero would fall below it.
    EXPECT_GE(game.run().GetGameTime(), playedTime);
    EXPECT_EQ(Meta::StatisticsManager::Instance()->runRozuvovGained, 15);
    EXPECT_EQ(game.run().GetCharacter()->skillManager->availableSkillUpgrades(), 2);

    game.ClearFloor();
    ASSERT_TRUE(game.StepUntil([&] { return !game.run().MessageOn(); }));
    game.AdvanceFloor();
    EXPECT_EQ(game.Count(Settings::zenithFloorReached), 1);
    game.ClearFloor();
    // The win is set inside ClearFloor, before a frame passes; the statistics screen comes later
    // and has to be waited for.
    ASSERT_EQ(game.run().gameState, GameState::GameWon);
    ASSERT_TRUE(game.StepUntil([&] { return game.run().gameState == GameState::EndGameStats; }));
    game.Seconds(1.5f);
    game.run().StatisticsContinueButton();
    game.Seconds(1.5f);
    game.run().EndRun();
    ASSERT_TRUE(game.StepUntil([&] { return game.world().scenes().activeSceneName() == Settings::townSceneName; }));
    EXPECT_EQ(GameManager::Instance(), nullptr) << "the run scene is gone";
    EXPECT_NE(Meta::TownSceneManager::Instance(), nullptr);

    // The same struct is filled a second time. Its validSaveData was true after the first read, so
    // a false here comes from the account written at the end of the run.
    ASSERT_TRUE(Engine::FromJsonText(game.SavedAccount(), stored));
    EXPECT_FALSE(stored.validSaveData);
    EXPECT_FALSE(stored.towerSaveData.validSave);
    game.Restart();
    game.EnterTitle();
    EXPECT_FALSE(game.account().HasTowerSavedData) << "a won tower is not offered again";
}


TEST(GameScenesDataTest, TheShippedTowerAndClassesAreReadable) {
    // Declared before the game, the capture also hears errors raised while the game is built. The
    // log is checked after Close, so errors of the shutdown count as well.
    Testing::LogCapture log(Engine::LogLevel::Error);
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        PlayerAccountManager& account = PlayerAccountManager::Instance();
        EXPECT_EQ(account.charactersGuid.size(), 6u);
        for (const auto& [id, details] : account.charactersGuid) EXPECT_NE(details->statProgression, nullptr) << id;
        game.LoadRun("Warrior");
        ASSERT_NE(GameManager::Instance(), nullptr);
        EXPECT_EQ(GameManager::Instance()->GetFloors(), 100);
        world.StepFrames(30, 1.f / 60.f);
        EXPECT_EQ(GameManager::Instance()->GetCurrentRoom()->id, "Entrance");
        EXPECT_GT(GameManager::Instance()->GetCharacter()->health->GetMaxHP(), 0) << "set up from the class's table";
    }
    game.Close();
    // Calling front() on an empty list is not a problem here: GoogleTest evaluates the streamed
    // message only when the expectation fails, and then there is an entry.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

// The run scene's biome keeper holds the shipped affinity table, and a run started on a later
// floor counts its shift chance from that floor, though the floor is set after the keeper starts.
TEST(GameScenesDataTest, TheRunSceneBiomesHoldTheirAffinitiesAndTheFloorTheRunStartsOn) {
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        // The start floor is given from zero, so 2 is reported as floor 3 by GetCurrentFloor.
        game.LoadRun("Warrior", 2);
        world.StepFrames(30, 1.f / 60.f);
        const Dungeon::BiomeManager* biomes = Dungeon::BiomeManager::Instance();
        ASSERT_NE(biomes, nullptr);
        ASSERT_EQ(GameManager::Instance()->GetCurrentFloor(), 3);
        EXPECT_EQ(biomes->currentFloor, 2);
        EXPECT_EQ(biomes->biomeShiftFloor, 2);
        // At the floor where counting starts no floors have gone by, so the chance must be the
        // initial one. Had the keeper stayed at floor 0, two floors would already be counted.
        EXPECT_NEAR(biomes->GetCurrentBiomeShiftChance(biomes->biomeShiftFloor), biomes->initialBiomeShiftChance, 1e-6f);
        const auto desert = biomes->biomeAffinitiesDictionary.find(Dungeon::Biome::Desert);
        ASSERT_NE(desert, biomes->biomeAffinitiesDictionary.end());
        EXPECT_GT(desert->second.at(Combat::ReactionType::Sandstorm), 0.f);
    }
    game.Close();
}

// The run scene as the game loads it, with the shipped data: the character carries the combat
// parts, the scene counts chains, and a reaction takes its field from the scene's pools.
TEST(GameScenesDataTest, TheRunSceneFightsWithTheCharactersCombatPartsAndPooledReactions) {
    Testing::ShippedGame game;
    {
        Engine::World& world = game.world();
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior");
        world.StepFrames(30, 1.f / 60.f);
        ASSERT_NE(Combat::ActionChainManager::Instance(), nullptr);
        ASSERT_NE(GameManager::Instance(), nullptr);
        Player::Character* character = GameManager::Instance()->GetCharacter();
        ASSERT_NE(character, nullptr);
        Engine::Object& body = character->object();
        EXPECT_NE(body.GetComponent<Combat::ConditionDamageHandler>(), nullptr);
        EXPECT_NE(body.GetComponent<Combat::MotionHandler>(), nullptr);
        EXPECT_NE(body.GetComponent<Combat::Stamina>(), nullptr);
        EXPECT_NE(body.GetComponent<Combat::CombatFeedback>(), nullptr);
        EXPECT_EQ(character->contactDamageReceiver.get(), body.GetComponent<Combat::ContactDamageReceiver>());
        // The comparison above would also hold if both sides were null, so this line rules that
        // out.
        EXPECT_NE(character->contactDamageReceiver.get(), nullptr);
        EXPECT_NE(character->conditionDamageHandler.get(), nullptr);
        EXPECT_NE(character->motionEvents.get(), nullptr);

        // The combo arms the melee hitbox through the character's hub.
        auto* combo = body.GetComponent<Combat::CombatEntity>();
        ASSERT_NE(combo, nullptr);
        ASSERT_FALSE(combo->GetComboData().empty()) << "set up from the class's steps";
        auto* sword = body.GetComponentInChildren<Combat::DamageSource>(true);
        ASSERT_NE(sword, nullptr);
        // The floor's opening fade holds the input back.
        for (int i = 0; i < 600 && !character->playerController->inputEnabled(); ++i) world.Step(1.f / 60.f);
        // The wait gives up after 600 steps of 1/60 second, ten seconds of game time, and this
        // line tells a finished fade from a wait that ran out.
        ASSERT_TRUE(character->playerController->inputEnabled());
        combo->StartAttack();
        world.StepFrames(2, 1.f / 60.f);
        combo->StopAttack();
        // These are read after StopAttack: the hitbox keeps the dealer and the parameters it was
        // armed with once the swing is over.
        EXPECT_EQ(sword->damageDealer(), character->entityStats.get());
        EXPECT_GT(sword->damageParameters().multiplier, 0.f);

        // Ignis, then Venti: Blaze, whose aura comes from the scene's pool.
        auto* elements = body.GetComponent<Combat::ElementHandler>();
        ASSERT_NE(elements, nullptr);
        PoolManager* pools = PoolManager::Instance();
        ASSERT_NE(pools, nullptr);
        // Zero is checked first so that the one counted after the reaction is known to be the
        // reaction's own.
        EXPECT_EQ(pools->PoolCount("Reactions/Blaze"), 0);
        const Combat::Reaction* reaction = nullptr;
        // The character is both source and target, so no enemy is needed. The reaction comes back
        // through the last argument, and the order matters: Ignis has to be on the character
        // before Venti can react with it.
        elements->ApplyElement(character->entityStats.get(), Combat::Utils::GetElement(Combat::ElementType::Ignis), reaction);
        elements->ApplyElement(character->entityStats.get(), Combat::Utils::GetElement(Combat::ElementType::Venti), reaction);
        ASSERT_NE(reaction, nullptr);
        EXPECT_EQ(reaction->reactionType, Combat::ReactionType::Blaze);
        EXPECT_EQ(pools->PoolCount("Reactions/Blaze"), 1);
        Combat::ContactDamageDealer* aura = nullptr;
        for (Combat::ContactDamageDealer* d : world.FindObjectsOfType<Combat::ContactDamageDealer>())
            if (d->object().activeInHierarchy()) aura = d;
        ASSERT_NE(aura, nullptr);
        EXPECT_EQ(aura->reactionType(), Combat::ReactionType::Blaze);
        // No frame has passed since the reaction, so the aura must be exactly where the body is.
        // Only x and y are compared, leaving the depth free.
        EXPECT_EQ(aura->object().position().xy(), body.position().xy());
    }
}

}  // namespace
}  // namespace Duskreach::Foundation
