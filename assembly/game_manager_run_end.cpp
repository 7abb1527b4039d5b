// The run controller's second half: death and revive, the won, lost and quit runs, the end
// screens and their grants, the way back to the town, pause, and the run scene's saves.
#include "assembly/game_manager.h"

#include "dungeon/dungeon_builder.h"
#include "dungeon/enemy_spawner.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/experience.h"
#include "engine/canvas/image.h"
#include "engine/canvas/slider.h"
#include "engine/text/format.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/time.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/audio/music_manager.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/text/locale_preloader.h"
#include "assembly/player_account_manager.h"
#include "engine/save/save_system.h"
#include "foundation/shared/settings.h"
#include "assembly/tower_save_manager.h"
#include "foundation/shared/utils.h"
#include "enemies/enemy.h"
#include "items/inventories_manager.h"
#include "items/inventory_unit.h"
#include "meta/save_problem_notice.h"
#include "meta/statistics_manager.h"
#include "player/character.h"
#include "combat/character_events.h"
#include "player/character_skill_manager.h"
#include "ui/revive_menu_ui.h"

#include <algorithm>

namespace Duskreach::Foundation {

using Engine::Color;
using Engine::Log;

namespace {
// Stretches the loader's progress so that the bar fills before progress reaches 1: 0.45 gives
// about 0.5, and 0.9 gives 1.000008, which LoadSceneAsync clamps to 1.
constexpr float kLoadProgressScale = 1.11112f;

// Without a statistics manager the run counts as zero points, so the grants that use this still go
// out, with nothing in them.
int EnemyPoints() {
    const Meta::StatisticsManager* statistics = Meta::StatisticsManager::Instance();
    return statistics ? statistics->enemyPoints : 0;
}
}  // namespace

int GameManager::GetRunRozuvovGain() const {
    const Meta::StatisticsManager* statistics = Meta::StatisticsManager::Instance();
    return statistics ? statistics->runRozuvovGained : 0;
}

// The floor index is zero-based, so a player who sees floor 5 is rewarded with 4 in both calls,
// and with 0 on the first floor. The two grants are independent: a character without a skill
// manager still gets its experience, and the reverse.
void GameManager::GrantRetraceRewards(Player::Character& target) {
    // The experience at which level currentDungeonFloor ends, and one skill point per floor.
    if (target.experience && target.entityStats) {
        const float total = target.entityStats->GetBaseStat(Combat::Stats::XP_LVLUP, currentDungeonFloor);
        // The cast drops any fraction of the stat.
        target.experience->GainExperience(static_cast<int>(total));
    }
    if (target.skillManager) target.skillManager->GainSkillUpgrade(currentDungeonFloor);
}

// Sounds: a scene without its audio managers plays nothing.

void GameManager::PlaySound(const SoundEffectSO& sound) {
    if (SoundEffectManager* sounds = SoundEffectManager::Instance()) sounds->PlaySoundEffect(&sound);
}

void GameManager::PlayMusic(const MusicTrackSO& track, float fadeOut, float fadeIn) {
    if (MusicManager* music = MusicManager::Instance()) music->PlayMusic(track, fadeOut, fadeIn);
}

// Saves.

void GameManager::SaveStore() {
    // Every store write of this half goes through this test, and nothing here clears the flag
    // again, so one failed load stops the writes for good.
    if (!_loadFailed) Engine::SaveSystem::Save();
}

// The event comes first so that its listeners can hand over their data before the store is
// written. After a failed load the event still goes out but no write follows.
void GameManager::SaveRun() {
    GameStaticEvents::InvokeGameEvent(Settings::saveRunData);
    SaveStore();
}

// Death and revive.

void GameManager::SubscribeCharacter() {
    // Needs the character to be set already: without one, or without its combat events, nothing is
    // subscribed and its death would go unnoticed here.
    Player::Character* c = character.get();
    if (!c || !c->combatEvents) return;
    Keep(c->combatEvents->OnDestroy.Subscribe(this, &GameManager::HandleCharacterDestroyed));
}

void GameManager::HandleCharacterDestroyed(Combat::CombatEvents*, bool, int) {
    // A death after the run is decided (a burn ticking through the victory screen) changes nothing.
    if (HasRunEnded()) return;
    // Once per death: a second report while the revive window is open takes nothing more.
    if (awaitingRevive_) return;
    if (reviveTimes <= 0) {
        GameOver();
        return;
    }
    // Set before the calls below, so a further destruction they might cause is already taken as
    // part of this death. UnpauseGame reads it too, to keep a fallen player's controls off.
    awaitingRevive_ = true;
    DisableCharacterControls();
    if (reviveMenu) reviveMenu->OpenReviveMenu();
    // The revive is paid when the window opens, not when it is accepted, and before the save, so
    // listeners to the save event see the reduced count. With one revive left, this death leaves 0
    // and the next one goes straight to GameOver.
    reviveTimes -= 1;
    GameStaticEvents::InvokeGameEvent(Settings::characterDeath);
    SaveRun();
}

void GameManager::GameOver() {
    if (HasRunEnded()) return;
    // Lost from under the pause menu: its window closes and the clock runs again, or the loss's
    // scaled waits would never end.
    if (gameState == GameState::GamePaused) GameStaticEvents::InvokeGameEvent(Settings::closeSettingsMenu);
    // Read after the menu has closed, since unpausing puts back the state the pause had
    // interrupted and leaves GamePaused as the previous one.
    previousGameState = gameState;
    PlayMusic(GameResources::Instance().deathShortCue, 0.1f, 1.f);
    GameStaticEvents::InvokeGameEvent(Settings::gameOver);
    // Changed only after the event, so listeners to gameOver still see the interrupted state. The
    // previous state is set as well because ShowEndGameStats picks its music from it.
    gameState = previousGameState = GameState::GameLost;
    runOutcome_ = GameState::GameLost;
    ClearFadePicture();
}

void GameManager::Revive() { Engine::Routines::Start(*this, ReviveRoutine()); }

// The sequence lasts 3 seconds of game time: the impact sound at 0.7, the push at 1.5 and the
// revive itself at 3.0. The waits follow the scaled clock, so a pause holds the sequence where it
// is.
Engine::Routine GameManager::ReviveRoutine() {
    if (Player::Character* c = character.get()) {
        if (reviveVfx.build) {
            Engine::Object& effect = object().world().Instantiate(reviveVfx);
            effect.SetPosition(c->object().position());
            reviveEffect_ = effect;
        }
        PlaySound(reviveSfx);
        if (c->characterEvents) c->characterEvents->InvokeDeathRewindEvent();
    }
    co_await Engine::WaitSeconds(0.7f);
    PlaySound(reviveImpactSfx);
    co_await Engine::WaitSeconds(0.8f);
    // The enemies closer than 4 units are pushed away.
    Player::Character* c = character.get();
    Dungeon::EnemySpawner* spawner = Dungeon::EnemySpawner::Instance();
    // The character is looked up again above because it may have gone during the waits. If it, the
    // spawner or the conditions are absent, only the push is skipped and the revive still
    // completes.
    if (c && spawner && reviveKnockback) {
        const Engine::Vec3 at = c->object().position();
        for (Enemies::Enemy* enemy : spawner->GetAliveEnemies()) {
            // Compares squares to spare the root: an enemy 3 units away gives 9 and is pushed, one
            // at exactly 4 gives 16 and is not.
            if (Utils::SquaredDistance(enemy->object().position(), at) >= 16.f) continue;
            reviveKnockback->ApplyStateConditionEffect(enemy->object().GetComponent<Combat::CombatEvents>(),
                                                       c->entityStats.get());
        }
    }
    co_await Engine::WaitSeconds(1.5f);
    // Cleared before the revive event, so a death from here on counts as a new one and takes its
    // own revive or ends the run.
    awaitingRevive_ = false;
    GameStaticEvents::InvokeGameEvent(Settings::characterRevive);
    GameStaticEvents::InvokeGameEvent(Settings::saveRunData);
    if (reviveEffect_) object().world().Destroy(*reviveEffect_);
    reviveEffect_.Reset();
}

// The end of the run.

Engine::Routine GameManager::GameWon() {
    // Set before the first wait, because gameState does not move on until the last line and the
    // routine must not be started a second time meanwhile.
    inGameWonState_ = true;
    // ShowEndGameStats runs when gameState is already EndGameStats, so the outcome reaches its
    // choice of music through this field.
    previousGameState = GameState::GameWon;
    runOutcome_ = GameState::GameWon;
    GameStaticEvents::InvokeGameEvent(Settings::victory);
    DisableCharacterControls();
    gameMessageOn = true;
    co_await Engine::WaitSeconds(1.f);
    co_await Fade(0.f, 1.f, 2.f, Color::Black());
    co_await DisplayMessageRoutine(Engine::ToUpper(towerClearedKey.GetText()), Color::White(), 4.f);
    gameMessageOn = false;
    gameState = GameState::EndGameStats;
}

Engine::Routine GameManager::GameLost() {
    inGameLostState = true;
    runOutcome_ = GameState::GameLost;
    co_await Engine::NextFrame();
    DisableCharacterControls();
    gameMessageOn = true;
    co_await Engine::WaitSeconds(1.f);
    co_await Fade(0.f, 1.f, 2.f, Color::Black());
    // The floor shown counts from 1: floor index 2 is reported as 3.
    const std::string composed = "GAME OVER" + std::string(".\n\n") + FloorText(floorReachedKey, GetCurrentFloor());
    co_await DisplayMessageRoutine("GAME OVER", Color::White(), 2.f);
    co_await DisplayMessageRoutine(composed, Color::White(), 2.f);
    gameMessageOn = false;
    // Until this line gameState is still GameLost, which is how OnApplicationQuit knows that the
    // results have yet to be granted.
    gameState = GameState::EndGameStats;
}

Engine::Routine GameManager::QuitTower() {
    inQuitGameState = true;
    // A quit is treated as a loss, so the end screen plays the defeat music.
    previousGameState = GameState::GameLost;
    runOutcome_ = GameState::GameLost;
    PlaySound(GameResources::Instance().quitRunSoundEffect);
    // The pause menu quits while the game is paused: the end screens need the clock running.
    Engine::Time::SetTimeScale(1.f);
    DisableCharacterControls();
    // A fallen player may quit from the pause menu with the revive window still up.
    if (reviveMenu) reviveMenu->Hide();
    awaitingRevive_ = false;
    co_await Fade(0.f, 1.f, 2.f, Color::Black());
    GameStaticEvents::InvokeGameEvent(Settings::quitTower);
    gameState = GameState::EndGameStats;
}

Engine::Routine GameManager::ShowEndGameStats() {
    inEndGameMenu = true;
    const GameResources& resources = GameResources::Instance();
    if (previousGameState == GameState::GameWon)
        PlayMusic(resources.endGameMusicVictory, 0.2f, 2.f);
    else if (previousGameState == GameState::GameLost)
        PlayMusic(resources.endGameMusicDefeat, 0.2f, 2.f);
    // The layer is made opaque before the HUD goes and the statistics appear, so the swap happens
    // behind black and the fade then uncovers the finished screen.
    SetFadeAt(1.f, Color::Black());
    if (mainHud) mainHud->SetActive(false);
    if (Meta::StatisticsManager* statistics = Meta::StatisticsManager::Instance()) statistics->EnableStatisticsCanvas();
    co_await Fade(1.f, 0.f, 1.f, Color::Black());
}

// The same button serves two cases, told apart by gameState: at the end of a run it leads on to
// the gear results, at other times it just closes the statistics.
void GameManager::StatisticsContinueButton() {
    if (gameState == GameState::EndGameStats) {
        // One press grants the run's results; later presses must not grant them again.
        if (gearResultsShown_) return;
        // Set before the routine starts, since gameState stays EndGameStats while the results are
        // shown and cannot stop a second press.
        gearResultsShown_ = true;
        Engine::Routines::Start(*this, ShowGearResultsRoutine());
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
    } else {
        if (Meta::StatisticsManager* statistics = Meta::StatisticsManager::Instance())
            statistics->DisableStatisticsCanvas();
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Close);
    }
}

// Like the statistics before it, the results screen is swapped in behind an opaque layer. The
// grants are raised before the fade, so they do not depend on the player waiting for it.
Engine::Routine GameManager::ShowGearResultsRoutine() {
    SetFadeAt(1.f, Color::Black());
    // The statistics go without giving the controls back: the run is over.
    if (Meta::StatisticsManager* statistics = Meta::StatisticsManager::Instance())
        if (statistics->statisticsCanvas) statistics->statisticsCanvas->SetActive(false);
    if (gearResultsCanvas) gearResultsCanvas->SetActive(true);
    const int points = EnemyPoints();
    // Gear and glyphs are each given the full points; they are not shared out between them.
    GameStaticEvents::InvokeProcessGearExperienceEvent(points);
    GameStaticEvents::InvokeProcessGlyphExperienceEvent(static_cast<float>(points));
    GameStaticEvents::InvokeRozuvovGainedEvent(GetRunRozuvovGain());
    co_await Fade(1.f, 0.f, 1.f, Color::Black());
}

void GameManager::EndExpProcess() { GameStaticEvents::InvokeGameEvent(Settings::endExpProcess); }

void GameManager::EndRun() {
    // The state test refuses calls before the end screens. The flag is needed as well, because the
    // state stays EndGameStats during the one-second fade and a second press would start the
    // routine again.
    if (continueStarted_ || gameState != GameState::EndGameStats) return;
    continueStarted_ = true;
    Engine::Routines::Start(*this, ContinueGameRoutine());
}

Engine::Routine GameManager::ContinueGameRoutine() {
    GameStaticEvents::InvokeGameEvent(Settings::runEnded);
    co_await Fade(0.f, 1.f, 1.f, Color::Black());
    // Set only once the screen is black; LoadSceneAsync begins its own fade from that same opaque
    // layer.
    gameState = GameState::RestartGame;
}

// The order matters: the bag is sorted out first, then stored, and only then does the scene change
// begin, so the store holds the bag as the town should find it.
void GameManager::ReturnToTown() {
    inRestartState_ = true;
    previousGameState = GameState::RestartGame;
    EmptyBag();
    SaveStore();
    Engine::Routines::Start(*this, LoadSceneAsync(std::string(Settings::townSceneName)));
}

// Decides what outlives the run. Carriable gear stays in the bag, other carriable items go to the
// warehouse, and the rest is removed, though a blueprint is recorded before its slot is cleared.
void GameManager::EmptyBag() {
    Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
    Items::Inventory& bag = inventories.BagInventory();
    for (int index = 0; index < bag.slotCount(); ++index) {
        // Holding a shared pointer keeps the item alive while its slot is moved or cleared. A null
        // stack makes the cast null and is skipped as well.
        std::shared_ptr<Items::InventoryItem> stack = bag.At(index);
        const auto* item = dynamic_cast<const Items::InventoryUnit*>(stack.get());
        if (!item) continue;  // a stack the item data does not know stays as it is
        if (item->CanBeCarried()) {
            if (!item->IsGear()) inventories.MoveToWarehouse(bag, index);
            continue;
        }
        if (item->itemClass == Items::ItemClasses::Blueprint) inventories.AddBlueprint(item->ItemID);
        bag.ClearSlot(index);
    }
}

// The name is taken by value because the routine outlives the call that starts it; a reference to
// the caller's temporary string would dangle after the first wait.
Engine::Routine GameManager::LoadSceneAsync(std::string sceneName) {
    Engine::Time::SetTimeScale(1.f);
    if (Engine::Image* picture = loadingScreen.get()) {
        picture->SetColor(Color::Black());
        picture->object().SetActive(true);
    }
    // The screen is set to black first, so it has something to show until the requested picture is
    // applied.
    RequestPicture(Settings::townLoadScreen, &GameManager::ChangeLoadingScreen);
    co_await Fade(1.f, 0.f, 0.5f, Color::Black());

    GameStaticEvents::InvokeGameEvent(Settings::sceneChanging);
    Engine::Handle<PlayerAccountManager> account = _pam;
    // The handle is copied into the condition and tested on each check, so an account manager that
    // is absent or disappears ends the wait instead of blocking the load.
    co_await Engine::WaitUntil([account] { return !account || account->CharacterAssetLoaded; });
    co_await Engine::WaitUntil([] { return LocalePreloader::Ready(); });

    std::shared_ptr<Engine::SceneLoadOperation> load = object().world().scenes().LoadAsync(sceneName);
    while (!load->isDone()) {
        if (Engine::Slider* bar = loadingBar.get()) bar->SetValue(std::clamp(load->progress() * kLoadProgressScale, 0.f, 1.f));
        co_await Engine::NextFrame();
    }
}

// Pause.

void GameManager::Pause() {
    // Only announces the wish; the state changes in HandleGameEvent, so this call and a menu event
    // raised elsewhere take the same path.
    GameStaticEvents::InvokeGameEvent(gameState == GameState::GamePaused ? Settings::closeSettingsMenu
                                                                         : Settings::openSettingsMenu);
}

void GameManager::PauseGame() {
    // The end of a run is never paused: its routines set the next state themselves, and a pause
    // under them would be left with the time stopped.
    if (gameState == GameState::GamePaused || HasRunEnded()) return;
    // The pause is only noted here: controls, state and clock stay as they are, so the fade can
    // run to its end.
    if (advanceFading_) {
        pausePending_ = true;
        return;
    }
    DisableCharacterControls();
    // Must be stored before the next line overwrites it, as UnpauseGame returns the game to this
    // state.
    previousGameState = gameState;
    gameState = GameState::GamePaused;
    Engine::Time::SetTimeScale(0.f);
}

void GameManager::UnpauseGame() {
    // The pause had not taken effect yet, so cancelling the request is enough; there is no state
    // or clock to restore.
    if (pausePending_) {
        pausePending_ = false;
        return;
    }
    if (gameState != GameState::GamePaused) return;
    // A fallen player waits for the revive window's answer.
    if (!awaitingRevive_) EnableCharacterControls();
    gameState = previousGameState;
    previousGameState = GameState::GamePaused;
    Engine::Time::SetTimeScale(1.f);
}

void GameManager::HandleGameEvent(std::string_view name) {
    if (name == Settings::openSettingsMenu) {
        // Repeats the refusals of PauseGame so that the Open action is not announced for a pause
        // that will be turned down.
        if (gameState != GameState::GamePaused && !HasRunEnded()) {
            PauseGame();
            GameStaticEvents::InvokeUIActionEvent(UIActionType::Open);
        }
    } else if (name == Settings::closeSettingsMenu) {
        // A pending pause counts too: gameState is not GamePaused yet, but closing the menu must
        // still cancel the request.
        if (gameState == GameState::GamePaused || pausePending_) {
            UnpauseGame();
            GameStaticEvents::InvokeUIActionEvent(UIActionType::Close);
        }
    } else if (name == Settings::loadFailed) {
        ReportLoadFailed();
    }
}

void GameManager::ReportLoadFailed() {
    // Set on every report, ahead of the once-only test, so saving is blocked even when no further
    // message is shown.
    _loadFailed = true;
    if (loadFailedReported_) return;
    loadFailedReported_ = true;
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::IAPMessage, std::string(Meta::SaveProblemNotice::kLoadFailedMessage));
}

// Application notifications.

namespace {
// True when the last saved floor lies behind the current one: saved 2 and current 3 asks for a
// save, 3 and 3 does not. Without a save manager nothing is asked for.
bool FloorUnsaved(const GameManager& run) {
    const TowerSaveManager* saves = TowerSaveManager::Instance();
    return saves && saves->LastSavedFloor < run.currentDungeonFloor;
}
}  // namespace

// Losing the foreground can bring both this and the focus notification; the floor test skips the
// second save if the first has brought the saved floor up to date.
void GameManager::OnApplicationPause(bool paused) {
    if (paused && FloorUnsaved(*this)) SaveRun();
}

void GameManager::OnApplicationFocus(bool focused) {
    if (!focused && FloorUnsaved(*this)) SaveRun();
}

void GameManager::OnApplicationQuit() {
    if (gameState == GameState::GameLost) {
        // Closed during the loss messages: the run's results are granted at once.
        EmptyBag();
        const int points = EnemyPoints();
        GameStaticEvents::InvokeGearExpGainedEvent(static_cast<float>(points));
        GameStaticEvents::InvokeRozuvovGainedEvent(GetRunRozuvovGain());
        // Written after the grants so that it can include them. The return then keeps a lost run
        // from being saved as one still in progress.
        SaveStore();
        return;
    }
    if (FloorUnsaved(*this)) SaveRun();
}

}  // namespace Duskreach::Foundation
