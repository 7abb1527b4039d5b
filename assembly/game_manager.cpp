// The run controller: creation, scene start, the per-frame state table and the floor flow.
#include "assembly/game_manager.h"

#include "player/dungeon_map.h"

#include "dungeon/biome_manager.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/dungeon_level_so.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/room.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/text/format.h"
#include "engine/input/input_service.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/flow/tweens.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/floor_seed.h"
#include "assembly/player_account_manager.h"
#include "assembly/tower_save_manager.h"
#include "engine/save/save_system.h"
#include "foundation/shared/settings.h"
#include "dungeon/utils.h"
#include "foundation/shared/utils.h"
#include "items/inventories_manager.h"
#include "items/inventory_input_handler.h"
#include "passives/player_passives_manager.h"
#include "player/character.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "player/character_details_so.h"
#include "assembly/character_template.h"
#include "player/player_controller.h"
#include "ui/game_tips.h"
#include "ui/revive_menu_ui.h"

#include <algorithm>

namespace Duskreach::Foundation {

using Engine::Color;
using Engine::Log;

namespace {
// Seconds for the load screen to fade in, and again to fade out once the floor is built.
constexpr float kFloorLoadScreenFade = 0.2f;

// A floor keeps its own time. While it loads, the player's regeneration holds; when its play
// begins, the clock's beats (the fixed steps against the frames, the slow routine tick, the frame
// slots) and the regeneration beats start over. An advanced floor and the same floor continued in
// a new process then play alike, frame for frame, whatever ran before them.
void HoldRegeneration(Player::Character* c) {
    // There may be no character, as PlaceCharacter spawns none without character details.
    if (!c) return;
    if (c->health) c->health->HoldRegeneration();
    if (c->mana) c->mana->HoldRegeneration();
}

void StartFloorBeats(Engine::World& world, Player::Character* c) {
    // The world's beats restart even without a character; only the regeneration part needs one.
    world.RestartBeats();
    if (!c) return;
    if (c->health) c->health->RestartRegeneration();
    if (c->mana) c->mana->RestartRegeneration();
}
}  // namespace

const Dungeon::DungeonLevelSO* GameManager::GetCurrentDungeonLevel() const {
    // The index is zero-based. Outside the list the result is null, so callers must check it.
    if (currentDungeonFloor < 0 || currentDungeonFloor >= GetFloors()) return nullptr;
    return dungeonLevelList[static_cast<std::size_t>(currentDungeonFloor)].get();
}

// The end states stop the run clock, refuse a further advance and keep a late boss kill from
// changing the outcome. A new end state has to be listed here to get the same treatment.
bool GameManager::HasRunEnded() const {
    switch (gameState) {
        case GameState::GameWon:
        case GameState::GameLost:
        case GameState::RestartGame:
        case GameState::EndGameStats:
        case GameState::QuitGame: return true;
        default: return false;
    }
}

bool GameManager::CanOpenMap() const {
    switch (gameState) {
        case GameState::PlayingLevel:
        case GameState::BossStage:
        case GameState::LevelCompleted:
        case GameState::RewardRetrace: return true;
        default: return false;
    }
}

void GameManager::SetCurrentRoom(Engine::Handle<Dungeon::Room> room) {
    // The old room must be saved before it is overwritten. Entering the same room twice makes both
    // handles equal.
    previousRoom = currentRoom;
    currentRoom = room;
}

// Changes only the index; no floor is built here. An invalid index is logged and leaves the
// current floor as it was.
void GameManager::SetFloor(int index) {
    if (index >= 0 && index < GetFloors()) {
        currentDungeonFloor = index;
        return;
    }
    Log::Error("{0}: Invalid floor index: {1}. It should be between 0 and {2}.", index, index, GetFloors() - 1);
}

// Creation and scene start.

void GameManager::OnCreate() {
    Singleton<GameManager>::OnCreate();
    // Both finders capture nothing and ask Instance() at each call, so they follow whichever run
    // the singleton holds at that moment.
    SetFinder([]() -> RunController* { return GameManager::Instance(); });
    runCharacterFinder = [] {
        const GameManager* run = GameManager::Instance();
        Player::Character* c = run ? run->character.get() : nullptr;
        return CurrentCharacter{c, c ? &c->object() : nullptr};
    };
    // Leaving here keeps a second manager from taking the account and spawning a second character.
    if (object().destroying()) return;  // a duplicate
    PlayerAccountManager& account = PlayerAccountManager::Instance();
    _pam = &account;
    // Has to be set before PlaceCharacter starts, which reads it to decide whether there is
    // anything to spawn.
    characterDetails = account.CurrentCharacter;
    Engine::Routines::Start(*this, PlaceCharacter());
}

Engine::Routine GameManager::PlaceCharacter() {
    if (characterDetails) {
        Engine::Object& node = object().world().Instantiate(Player::CharacterTemplate());
        // The run's passives ride on the player; the template sits below the passives.
        node.AddComponent<Passives::PlayerPassivesManager>();
        // The character is initialised before the handle is published, so code that reaches it
        // through the run does not find it half set up.
        if (auto* spawned = node.GetComponent<Player::Character>()) {
            spawned->InitializeCharacter(*characterDetails);
            character = spawned;
        }
    }
    // The event goes out a frame after the spawn. It is sent even when no character was made, so
    // listeners cannot take it as proof of one.
    co_await Engine::NextFrame();
    GameStaticEvents::InvokeGameEvent(Settings::characterInstantiated);
}

void GameManager::OnEnable() {
    Keep(GameStaticEvents::OnRoomChanged.Subscribe(this, &GameManager::HandleRoomChanged));
    Keep(GameStaticEvents::OnRoomCleared.Subscribe(this, &GameManager::HandleRoomCleared));
    Keep(GameStaticEvents::OnEnterCombat.Subscribe(this, &GameManager::HandleEnterCombat));
    Keep(GameStaticEvents::OnBiomeShifted.Subscribe(this, &GameManager::HandleBiomeShifted));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &GameManager::HandleGameEvent));
    SubscribeCharacter();
}

void GameManager::OnDestroy() {
    Singleton<GameManager>::OnDestroy();
    // Leaving the run must never leave the game frozen.
    if (Engine::Time::timeScale() == 0.f) Engine::Time::SetTimeScale(1.f);
}

void GameManager::OnStart() {
    // A run starts with the bag the town emptied; a continued run gets its saved bag back.
    Items::Inventory& bag = Items::InventoriesManager::Instance().BagInventory();
    // Passing the bag's own slot count empties it without changing its size.
    bag.Reset(bag.slotCount());

    PlayerAccountManager* account = _pam.get();
    currentDungeonFloor = account ? account->StartingDungeonLevel : 0;
    reviveTimes = Settings::reviveTimes;
    gameState = previousGameState = GameState::GameStarted;
    // Must come before the check below, which asks whether this load failed.
    Engine::SaveSystem::Load();
    // A record that failed to load earlier in this process keeps the store closed here too.
    if ((account && account->loadFailed()) || Engine::SaveSystem::loadFailed()) ReportLoadFailed();

    // The run opens on full black. This cover stays up behind the first floor's loading and is
    // lifted by the last fade of DisplayDungeonLevelText.
    SetFadeAt(1.f, Color::Black());
    if (const Dungeon::BiomeManager* biomes = Dungeon::BiomeManager::Instance()) currentBiome = biomes->currentBiome;
    if (dungeonLoadScreen) dungeonLoadScreen->object().SetActive(false);
    if (gearResultsCanvas) gearResultsCanvas->SetActive(false);
    if (reviveMenu) reviveMenu->Hide();
    inRewardRetraceState = false;
    GameStaticEvents::ReleaseLoadingScreenEvent(std::string(Settings::toTowerLoadScreen));
}

// Each frame.

void GameManager::Tick() {
    // The clock stops for good at an end state, so the closing screens read a settled time.
    if (!HasRunEnded()) gameTime += Engine::Time::deltaTime();
    const Engine::InputService* input = object().world().FindService<Engine::InputService>();
    if (input && input->GetKeyDown("escape")) HandleEscape();
    if (input && input->GetKeyDown("tab")) HandleTab();

    // The table runs every frame while a state lasts, and the in... flags keep its work from being
    // started again. LevelCompleted, for one, raises its flag on its first line, before it waits
    // for anything.
    switch (gameState) {
        case GameState::GameStarted: {
            // This state is left in the same frame it is handled. A start on floor index 0 goes
            // straight to play and disposes of the retracer; a start on index 3 goes to
            // RewardRetrace, which the next Tick handles.
            const PlayerAccountManager* account = _pam.get();
            if (account && account->StartingDungeonLevel > 0) {
                gameState = GameState::RewardRetrace;
            } else {
                gameState = GameState::PlayingLevel;
                GameStaticEvents::InvokeGameEvent(Settings::disposeRetracer);
            }
            // A continued run goes on with the floor it was saved on, which the unbroken run
            // reached by advancing: it starts that floor as an advance does, or a room that starts
            // without enemies would open the boss stage at once where the unbroken run's did not.
            const TowerSaveManager* saves = TowerSaveManager::Instance();
            std::function<void()> onComplete = [this] { RoomEnemiesDefeated(); };
            if (saves && saves->continuedRun()) onComplete = [this] { EnableCharacterControls(); };
            Engine::Routines::Start(*this, PlayDungeonLevel(currentDungeonFloor, std::move(onComplete)));
            // Lifts a negative time to zero and keeps a positive one: -1 becomes 0, while 95 stays
            // 95.
            gameTime = std::max(gameTime, 0.f);
            break;
        }
        case GameState::LevelCompleted:
            if (!inLevelCompletedState) Engine::Routines::Start(*this, LevelCompleted());
            break;
        case GameState::RewardRetrace:
            if (!inRewardRetraceState) {
                // Raised first, so the rewards are granted once however many frames the state
                // lasts.
                inRewardRetraceState = true;
                DisableCharacterControls();
                if (Player::Character* c = character.get()) GrantRetraceRewards(*c);
                GameStaticEvents::InvokeGameEvent(Settings::retraceRewards);
            }
            break;
        case GameState::GameWon:
            if (!inGameWonState_) Engine::Routines::Start(*this, GameWon());
            break;
        case GameState::GameLost:
            if (!inGameLostState) Engine::Routines::Start(*this, GameLost());
            break;
        case GameState::RestartGame:
            if (!inRestartState_) ReturnToTown();
            break;
        case GameState::EndGameStats:
            if (!inEndGameMenu) Engine::Routines::Start(*this, ShowEndGameStats());
            break;
        case GameState::QuitGame:
            if (!inQuitGameState) Engine::Routines::Start(*this, QuitTower());
            break;
        default: break;
    }
}

// One key both opens and closes the settings menu, depending on the state. States not listed, such
// as the end screens, ignore it.
void GameManager::HandleEscape() {
    switch (gameState) {
        case GameState::PlayingLevel:
        case GameState::BossStage:
        case GameState::EngagingEnemies:
        case GameState::EngagingBoss: GameStaticEvents::InvokeGameEvent(Settings::openSettingsMenu); break;
        // After the boss the floor waits for its portal: the keyboard can still pause and quit,
        // once the cleared message is gone.
        case GameState::LevelCompleted:
            if (!gameMessageOn) GameStaticEvents::InvokeGameEvent(Settings::openSettingsMenu);
            break;
        case GameState::GamePaused: GameStaticEvents::InvokeGameEvent(Settings::closeSettingsMenu); break;
        default: break;
    }
}

void GameManager::HandleTab() {
    if (gameState == GameState::PlayingLevel || gameState == GameState::BossStage) DisplayDungeonOverviewMap();
}

void GameManager::DisplayDungeonOverviewMap() {
    // A floor message on screen holds the map back, just as it holds back the settings menu after
    // a boss.
    if (gameMessageOn) return;
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Open);
    if (Cameras::DungeonMap* map = Cameras::DungeonMap::Instance(); map && !map->MapOpened()) map->DisplayDungeonOverviewMap();
}

// Hub handlers.

void GameManager::HandleRoomChanged(Engine::Handle<Dungeon::Room> room) { SetCurrentRoom(room); }

// The room itself is not used: the whole floor is counted again, so the result does not depend on
// which room reported.
void GameManager::HandleRoomCleared(Engine::Handle<Dungeon::Room>) { RoomEnemiesDefeated(); }

// The counterpart, OutOfBattle, is called at the top of RoomEnemiesDefeated.
void GameManager::HandleEnterCombat() {
    if (inputManager) inputManager->InBattle();
}

// Only notes the biome. It takes effect when AdvanceFloor moves to the next floor.
void GameManager::HandleBiomeShifted(Dungeon::Biome biome) { nextBiome = biome; }

// Controls.

void GameManager::EnableCharacterControls() {
    if (Player::Character* c = character.get())
        if (c->playerController) c->playerController->SetEnableCharacter(true);
}

void GameManager::DisableCharacterControls() {
    if (Player::Character* c = character.get())
        if (c->playerController) c->playerController->SetEnableCharacter(false);
}

// The floor flow.

Engine::Routine GameManager::PlayDungeonLevel(int floor, std::function<void()> onComplete) {
    // Regeneration is held from here until StartFloorBeats near the end, so a new early exit in
    // between would leave the character without it.
    HoldRegeneration(character.get());
    if (UI::GameTips* tips = gameTips.get()) tips->SetTip();
    Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance();
    // The builder needs the biome before GenerateDungeon is called below.
    if (builder) builder->levelBiome = currentBiome;
    // The screen stays black until its picture arrives and ChangeDungeonLoadScreen brightens it.
    // For Zenith no picture is requested, so it stays black throughout.
    if (dungeonLoadScreenImage) dungeonLoadScreenImage->SetColor(Color::Black());
    if (dungeonLoadScreen) dungeonLoadScreen->object().SetActive(true);
    if (currentBiome != Dungeon::Biome::Zenith)
        RequestPicture(Dungeon::BiomeName(currentBiome), &GameManager::ChangeDungeonLoadScreen);
    // The end alpha comes before the start alpha in this call: 1 then 0 fades in, and 0 then 1
    // further down fades out.
    co_await Utils::FadeCanvasGroup(dungeonLoadScreen, kFloorLoadScreenFade, 1.f, 0.f);

    const Dungeon::DungeonLevelSO* level =
        floor >= 0 && floor < GetFloors() ? dungeonLevelList[static_cast<std::size_t>(floor)].get() : nullptr;
    // Each floor is built from sources seeded by the run and the floor alone: what came before it
    // in this process (a title screen, an earlier floor, a restart) does not change it.
    if (TowerSaveManager* saves = TowerSaveManager::Instance()) SeedFloor(saves->RunSeed(), floor);
    if (builder) {
        // The sources are seeded after the fade and right before this call, so random draws made
        // by other code during the fade's frames cannot shift the layout.
        co_await builder->GenerateDungeon(level, [this](bool successful) { DungeonGeneration_OnComplete(successful); });
    } else {
        Log::Error("GameManager: the run scene has no dungeon builder.");
        // Takes the same path as a failed build, so the dungeon-built event is still sent.
        DungeonGeneration_OnComplete(false);
    }

    // Runs once the rooms exist, as RoomEnemiesDefeated has to go through them, but before the
    // player is placed and the screen is uncovered.
    if (onComplete) onComplete();
    if (builder) {
        if (Dungeon::Room* entrance = builder->GetEntranceRoom()) {
            // Set before the event, so listeners that ask the run already get the entrance. The
            // run's own handler then moves it into previousRoom as well, which drops the last room
            // of the old floor.
            currentRoom = entrance;
            GameStaticEvents::InvokeRoomChangedEvent(entrance);
            if (Player::Character* c = character.get()) {
                // The middle of the room's bounds: (10, 4) to (30, 20) gives (20, 12). The
                // character goes there first, and the nearest spawn point replaces it if one is
                // found.
                const Engine::Vec3 centre{(entrance->lowerBounds.x + entrance->upperBounds.x) / 2.f,
                                          (entrance->lowerBounds.y + entrance->upperBounds.y) / 2.f, 0.f};
                c->object().SetPosition(centre);
                // A room without spawn cells keeps its centre.
                if (std::optional<Engine::Vec3> spawn = Dungeon::Utils::GetSpawnPositionNearestToPlayer(centre))
                    c->object().SetPosition(*spawn);
            }
        }
    }
    co_await Utils::FadeCanvasGroup(dungeonLoadScreen, kFloorLoadScreenFade, 0.f, 1.f);

    if (dungeonLoadScreen) dungeonLoadScreen->object().SetActive(false);
    co_await DisplayDungeonLevelText();

    // Comes after the loading and the floor text, whose length varies, so that play starts from
    // the same beat each time.
    StartFloorBeats(object().world(), character.get());
    GameStaticEvents::InvokeGameEvent(Settings::playingDungeonLevel);
    // A Zenith floor has its boss room opened at once, without another room having to be cleared
    // first.
    if (currentBiome == Dungeon::Biome::Zenith) ZenithStage();
}

void GameManager::DungeonGeneration_OnComplete(bool successful) {
    if (successful)
        Log::Info("Dungeon built successfully");
    else
        Log::Error("Couldn't build dungeon from specified rooms and node graphs");
    // Sent for a failed build too, so it tells listeners that building has ended, not that it
    // succeeded.
    GameStaticEvents::InvokeDungeonBuiltEvent();
    Log::Info("GC Collected");
}

// Called when a room is cleared and, on a fresh run, once after the floor is built. It goes
// through all the rooms, opens the boss room when at least one ordinary room is clear, and ends
// the floor when the boss room is.
void GameManager::RoomEnemiesDefeated() {
    if (inputManager) inputManager->OutOfBattle();
    Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance();
    if (!builder) return;
    int cleared = 0;
    Dungeon::Room* boss = nullptr;
    for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary) {
        const Dungeon::RoomNodeType* type = room->roomNodeType;
        if (type && type->isBossRoom) {
            boss = room;
            // Remembered here because BossStage, called below, works on this handle.
            bossRoom = room->instantiatedRoom;
            continue;
        }
        // Entrances and corridors do not count, or they could open the boss room without a fight.
        if (type && (type->isEntrance || type->isCorridorEW || type->isCorridorNS)) continue;
        if (room->isClearedOfEnemies) ++cleared;
    }
    // The flag is needed beside the state, which can move on from BossStage while the doors are
    // already open. The first cleared room opens the stage; for the second the flag is set and
    // nothing happens.
    if (cleared >= 1 && gameState != GameState::BossStage && !bossStageOpened_) {
        gameState = GameState::BossStage;
        BossStage();
    }
    // The HasRunEnded test keeps a boss that falls after the player has lost from turning the loss
    // into a win. With five floors, index 3 leads to LevelCompleted and index 4 to GameWon.
    if (boss && boss->isClearedOfEnemies && gameState != GameState::LevelCompleted && !HasRunEnded()) {
        if (currentDungeonFloor < GetFloors() - 1) {
            gameState = GameState::LevelCompleted;
            CheckZenithFloor();
        } else {
            gameState = GameState::GameWon;
        }
    }
}

// Expects bossRoom to have been set by the caller. The room is activated before its doors are
// unlocked.
void GameManager::BossStage() {
    bossStageOpened_ = true;
    if (Dungeon::InstantiatedRoom* placed = bossRoom.get()) {
        placed->object().SetActive(true);
        placed->UnlockDoors(0.f);
    }
}

void GameManager::ZenithStage() {
    // The boss room is looked up afresh, because after an advance the completion callback only
    // enables the controls and the handle may still refer to the previous floor.
    if (Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance()) {
        for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary) {
            if (room->roomNodeType && room->roomNodeType->isBossRoom) {
                bossRoom = room->instantiatedRoom;
                break;
            }
        }
    }
    gameState = GameState::BossStage;
    BossStage();
}

void GameManager::CheckZenithFloor() {
    // True when the next floor is the last one: with 10 floors, at index 8, since 8 + 2 = 10.
    if (GetFloors() == currentDungeonFloor + 2) GameStaticEvents::InvokeGameEvent(Settings::zenithFloorReached);
}

Engine::Routine GameManager::LevelCompleted() {
    // Stays raised after the routine ends, because the state remains LevelCompleted until the
    // player moves on; AdvanceFloor lowers it.
    inLevelCompletedState = true;
    // While this is set, neither the settings menu nor the map opens over the message. It is
    // lowered before the closing fade, so the keys work again during that half second.
    gameMessageOn = true;
    co_await Fade(0.f, 1.f, 1.f, _blackA04);
    GameStaticEvents::InvokeBossClearedEvent();
    co_await DisplayMessageRoutine(FloorText(floorClearedKey, GetCurrentFloor()), Color::White(), 1.5f);
    gameMessageOn = false;
    co_await Fade(1.f, 0.f, 0.5f, _blackA04);
}

void GameManager::StartAdvanceFloor(bool isBiomeChanging) {
    // Turns away a second request while an advance is running, and any request after the run has
    // ended.
    if (advancing_ || HasRunEnded()) return;
    if (currentDungeonFloor + 1 >= GetFloors()) {
        Log::Error("GameManager: there is no floor after floor {}.", GetCurrentFloor());
        return;
    }
    Engine::Routines::Start(*this, AdvanceFloor(isBiomeChanging));
}

Engine::Routine GameManager::AdvanceFloor(bool isBiomeChanging) {
    // This flag covers the whole advance, floor loading included, while advanceFading_ covers just
    // the fade to black.
    advancing_ = true;
    advanceFading_ = true;
    DisableCharacterControls();
    co_await Fade(0.f, 1.f, 1.f, Color::Black());

    // These are reset together with the floor index. A bossStageOpened_ left true would keep
    // RoomEnemiesDefeated from opening the next boss room.
    gameState = GameState::PlayingLevel;
    inLevelCompletedState = false;
    bossStageOpened_ = false;
    currentDungeonFloor += 1;
    advanceFading_ = false;
    // A pause left pending is carried out here, after the state change above, which would
    // otherwise overwrite the paused state.
    if (pausePending_) {
        pausePending_ = false;
        PauseGame();
    }

    if (isBiomeChanging) {
        // The image lets go of its sprite before the picture is released, and the release must use
        // the old biome's name, so both come before currentBiome changes.
        if (dungeonLoadScreenImage) dungeonLoadScreenImage->SetSprite(std::nullopt);
        GameStaticEvents::ReleaseLoadingScreenEvent(std::string(Dungeon::BiomeName(currentBiome)));
        currentBiome = nextBiome;
        GameStaticEvents::InvokeBiomeChangedEvent(currentBiome);
        RequestPicture(Dungeon::BiomeName(currentBiome), &GameManager::ChangeDungeonLoadScreen);
    } else if (nextBiome == Dungeon::Biome::Zenith) {
        // The same order as above, but for Zenith no new picture is requested and no biome-changed
        // event is sent.
        if (dungeonLoadScreenImage) dungeonLoadScreenImage->SetSprite(std::nullopt);
        GameStaticEvents::ReleaseLoadingScreenEvent(std::string(Dungeon::BiomeName(currentBiome)));
        currentBiome = Dungeon::Biome::Zenith;
    }

    GameStaticEvents::InvokeAdvanceFloorEvent(currentDungeonFloor, currentBiome);
    Log::Info("Advancing to floor {}", GetCurrentFloor());
    // Saved once the floor and biome are final and before the floor is built, so a continued run
    // starts this floor from its beginning.
    SaveRun();

    co_await PlayDungeonLevel(currentDungeonFloor, [this] { EnableCharacterControls(); });
    // Lowered only after the floor text and its fade have finished, so no second advance can start
    // while the floor is still being shown.
    advancing_ = false;
}

Engine::Routine GameManager::DisplayDungeonLevelText() {
    // Expects the cover to be fully opaque already, from OnStart or from AdvanceFloor's fade; it
    // sets the colour but not the group's alpha.
    if (fadeScreen) fadeScreen->SetColor(Color::Black());
    if (fadeScreenImage) fadeScreenImage->SetAlpha(0.f);
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    if (currentBiome != Dungeon::Biome::Zenith)
        RequestPicture(Dungeon::BiomeName(currentBiome), &GameManager::ChangeFadeScreen);
    DisableCharacterControls();
    co_await DisplayMessageRoutine(Engine::Format("{0} {1}", Engine::ToUpper(floorKey.GetText()), GetCurrentFloor()),
                                   Color::White(), 2.f);
    // Controls return before the two-second fade, so the player can move while the black clears,
    // but the cover keeps blocking raycasts until it is gone.
    EnableCharacterControls();
    if (UI::GameTips* tips = gameTips.get()) tips->ClearTip();
    co_await Fade(1.f, 0.f, 2.f, Color::Black());
    ClearFadePicture();
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
}

// Screens.

void GameManager::SetFadeAt(float alpha, Color colour) {
    if (fadeScreen) fadeScreen->SetColor(colour);
    if (fadeScreenImage) fadeScreenImage->SetAlpha(0.f);
    if (canvasGroup) canvasGroup->alpha = alpha;
}

void GameManager::ClearFadePicture() {
    if (fadeScreenImage) fadeScreenImage->SetSprite(std::nullopt);
}

Engine::Routine GameManager::Fade(float startAlpha, float endAlpha, float seconds, Color colour) {
    if (fadeScreen) fadeScreen->SetColor(colour);
    if (fadeScreenImage) fadeScreenImage->SetAlpha(0.f);
    // With zero seconds the end alpha is set directly and the routine finishes without waiting a
    // frame.
    if (seconds == 0.f) {
        if (canvasGroup) canvasGroup->alpha = endAlpha;
        co_return;
    }
    // Unscaled, so that fades also run while the game is paused.
    co_await Utils::FadeCanvasGroup(canvasGroup, seconds, endAlpha, startAlpha, true);
}

std::string GameManager::FloorText(Engine::LocalizedString& text, int floor) {
    // The argument is stored in the text object, so it has to be set before GetText reads it.
    text.SetArguments({floor});
    return text.GetText();
}

// The text is taken by value because the routine lives on across frames, after a caller's
// temporary would be gone.
Engine::Routine GameManager::DisplayMessageRoutine(std::string text, Color colour, float seconds) {
    Engine::Text* line = messageText.get();
    if (line) {
        line->SetFace(Engine::Localization::SelectedLocale().code == Settings::chinese ? Engine::FontFace::Alternate
                                                                                      : Engine::FontFace::Standard);
        line->SetText(std::move(text));
        line->SetColor(colour);
    }
    // Counts down by frame time: 1.5 seconds at 0.5 per frame lasts three frames. Zero or less
    // shows no wait at all.
    float remaining = seconds;
    while (remaining > 0.f) {
        // Return with a finger on the screen skips the message.
        const Engine::InputService* input = object().world().FindService<Engine::InputService>();
        if (input && input->GetKeyDown("enter") && input->touchCount() > 0) break;
        remaining -= Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    // The handle is resolved again, since the label may have been destroyed during the wait.
    if (Engine::Text* shown = messageText.get()) shown->SetText(std::string());
}

void GameManager::ChangeDungeonLoadScreen(const Engine::Sprite* picture) {
    Engine::Image* image = dungeonLoadScreenImage.get();
    if (!image) return;
    image->SetSprite(picture ? std::optional<Engine::Sprite>(*picture) : std::nullopt);
    // The picture brightens from black in a quarter of a second. The callback holds a handle and
    // checks it, as the image may go before the tween ends.
    Engine::Tweens::FromTo(Color::Black(), Color::White(), 0.25f,
                           [target = dungeonLoadScreenImage](Color c) {
                               if (target) target->SetColor(c);
                           },
                           {.owner = &object()});
}

void GameManager::ChangeFadeScreen(const Engine::Sprite* picture) {
    // Without a picture the sprite is cleared. White replaces the black tint and the zero alpha
    // set before, so the picture shows in its own colours.
    if (!fadeScreenImage) return;
    fadeScreenImage->SetSprite(picture ? std::optional<Engine::Sprite>(*picture) : std::nullopt);
    fadeScreenImage->SetColor(Color::White());
}

void GameManager::ChangeLoadingScreen(const Engine::Sprite* picture) {
    // Pictures of all the biomes are released, not just the current one, and this happens even if
    // there is no loading screen image to change.
    for (int b = 0; b < Dungeon::kBiomeCount; ++b)
        GameStaticEvents::ReleaseLoadingScreenEvent(std::string(Dungeon::BiomeName(static_cast<Dungeon::Biome>(b))));
    Engine::Image* image = loadingScreen.get();
    if (!image) return;
    image->SetSprite(picture ? std::optional<Engine::Sprite>(*picture) : std::nullopt);
    Engine::Tweens::FromTo(Color::Black(), Color::White(), 0.25f,
                           [target = loadingScreen](Color c) {
                               if (target) target->SetColor(c);
                           },
                           {.owner = &object()});
}

void GameManager::RequestPicture(std::string_view name, void (GameManager::*apply)(const Engine::Sprite*)) {
    // The picture may come after the run scene is gone.
    Engine::Handle<GameManager> self(this);
    // The method to apply is fixed when the request is made, so one callback serves the load
    // screen and the fade screen alike. If the run is gone by then, the picture is ignored.
    GameStaticEvents::RequestLoadScreenEvent(std::string(name), [self, apply](const Engine::Sprite* picture) {
        if (GameManager* run = self.get()) (run->*apply)(picture);
    });
}

}  // namespace Duskreach::Foundation
