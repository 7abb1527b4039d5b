#pragma once
// The run controller: one per run scene. It places the player's character, plays the tower floor
// by floor, follows the run through its states up to the end screens and the way back to the
// town, handles death, revive and pause, and makes the run scene's saves.
#include "combat/condition_parameters.h"
#include "foundation/shared/biome.h"
#include "engine/core/handle.h"
#include "engine/text/localization.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/core/world.h"
#include "foundation/shared/game_state.h"
#include "foundation/resources/music_track_so.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/singleton.h"
#include "foundation/resources/sound_effect_so.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
class CanvasGroup;
class Image;
class Slider;
struct Sprite;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::Player {
class Character;
class CharacterDetailsSO;
}  // namespace Duskreach::Player
namespace Duskreach::Dungeon {
class Room;
class InstantiatedRoom;
class DungeonLevelSO;
}  // namespace Duskreach::Dungeon
namespace Duskreach::Items {
class InventoryInputHandler;
}
namespace Duskreach::Combat {
class CombatEvents;
}
namespace Duskreach::UI {
class GameTips;
class ReviveMenuUI;
}  // namespace Duskreach::UI

namespace Duskreach::Foundation {

class PlayerAccountManager;

class GameManager : public Singleton<GameManager>, public RunController {
public:
    // Designer data (and debugMode, of the run controller interface).
    // One floor definition per floor of the tower, in climbing order.
    std::vector<std::shared_ptr<const Dungeon::DungeonLevelSO>> dungeonLevelList;
    int currentDungeonFloor = 0;
    Engine::ObjectHandle mainHud;
    // The full-screen layers; any of them may be absent.
    Engine::Handle<Engine::Text> messageText;
    Engine::Handle<Engine::CanvasGroup> canvasGroup;  // the fade layer: alpha 0 clear, 1 opaque
    Engine::Handle<Engine::Image> fadeScreen;         // its plain colour
    Engine::Handle<Engine::Image> fadeScreenImage;    // a picture on it
    Engine::ObjectHandle gearResultsCanvas;
    Engine::Handle<Engine::CanvasGroup> dungeonLoadScreen;
    Engine::Handle<Engine::Image> dungeonLoadScreenImage;
    Engine::Handle<Engine::Image> loadingScreen;
    Engine::Handle<Engine::Slider> loadingBar;
    // A gameplay tip on the floor loading screen.
    Engine::Handle<UI::GameTips> gameTips;
    Engine::Handle<Items::InventoryInputHandler> inputManager;
    Engine::Handle<UI::ReviveMenuUI> reviveMenu;
    // Conditions put on the enemies close to the player when it is revived.
    std::optional<Combat::ConditionParameters> reviveKnockback;
    // The revive effect's object; none when its build is empty.
    Engine::ObjectTemplate reviveVfx;
    // The revive's rising sound and the impact that pushes the enemies away.
    SoundEffectSO reviveSfx{"Sfx/Revive", 0.95f, 1.05f, 1.f, false};
    SoundEffectSO reviveImpactSfx{"Sfx/ReviveImpact", 0.9f, 1.1f, 1.f, false};
    // Texts: floor cleared {0}, tower cleared, floor reached {0}, and the word for floor.
    Engine::LocalizedString floorClearedKey{"UI_Strings", "FloorCleared"};
    Engine::LocalizedString towerClearedKey{"UI_Strings", "TowerCleared"};
    Engine::LocalizedString floorReachedKey{"UI_Strings", "FloorReached"};
    Engine::LocalizedString floorKey{"UI_Strings", "Floor"};

    Engine::Handle<PlayerAccountManager> _pam;
    // The room the player is in and the one before. Both test as none once the builder has
    // replaced their floor.
    Engine::Handle<Dungeon::Room> currentRoom;
    Engine::Handle<Dungeon::Room> previousRoom;
    Engine::Handle<Dungeon::InstantiatedRoom> bossRoom;
    std::shared_ptr<const Player::CharacterDetailsSO> characterDetails;
    // The run's player character; none until it is spawned.
    Engine::Handle<Player::Character> character;
    Dungeon::Biome currentBiome = Dungeon::Biome::Castle;
    Dungeon::Biome nextBiome = Dungeon::Biome::Castle;
    int reviveTimes = 0;
    float gameTime = 0.f;
    bool inLevelCompletedState = false;
    bool inEndGameMenu = false;
    bool inQuitGameState = false;
    bool inGameLostState = false;
    bool inRewardRetraceState = false;
    bool gameMessageOn = false;
    bool _loadFailed = false;
    Engine::Color _blackA04{0.f, 0.f, 0.f, 0.4f};

    // Queries.
    int GetCurrentFloor() const override { return currentDungeonFloor + 1; }
    int GetFloors() const override { return static_cast<int>(dungeonLevelList.size()); }
    const Dungeon::DungeonLevelSO* GetCurrentDungeonLevel() const;
    Dungeon::Room* GetCurrentRoom() const { return currentRoom.get(); }
    Player::Character* GetCharacter() const { return character.get(); }
    float GetGameTime() const { return gameTime; }
    bool MessageOn() const override { return gameMessageOn; }
    bool HasRunEnded() const;
    bool CanOpenMap() const override;
    int GetRevivesLeft() const { return reviveTimes; }
    int GetRunRozuvovGain() const;
    // How the run ended: GameWon, or GameLost (a quit counts as lost); GameStarted while it runs.
    GameState runOutcome() const { return runOutcome_; }

    // Setters.
    void SetGameTime(float seconds) { gameTime = seconds; }
    void SetRevivesLeft(int count) { reviveTimes = count; }
    void SetCurrentRoom(Engine::Handle<Dungeon::Room> room);
    Engine::Vec3 SuitablePositionInCurrentRoom(Engine::Vec3 centerPosition, float range) const override;
    bool InCurrentRoom(const Engine::Object& object) const override;
    const Combat::DamageParameters* SkillDamageUpgrade(Player::SkillAction slot) const override;
    // A floor index outside the tower is logged and changes nothing.
    void SetFloor(int index);

    // Floor flow.
    Engine::Routine PlayDungeonLevel(int floor, std::function<void()> onComplete);
    // Starts the floor advance, unless one is already under way.
    void StartAdvanceFloor(bool isBiomeChanging);
    void RoomEnemiesDefeated();
    void BossStage();
    void ZenithStage();
    void CheckZenithFloor();
    void DungeonGeneration_OnComplete(bool successful);
    void DisplayDungeonOverviewMap() override;
    void EnableCharacterControls();
    void DisableCharacterControls();

    // Screens.
    Engine::Routine Fade(float startAlpha, float endAlpha, float seconds, Engine::Color colour);
    Engine::Routine DisplayMessageRoutine(std::string text, Engine::Color colour, float seconds);
    void ChangeDungeonLoadScreen(const Engine::Sprite* picture);
    void ChangeFadeScreen(const Engine::Sprite* picture);
    void ChangeLoadingScreen(const Engine::Sprite* picture);

    // Death, revive, pause and the end of the run.
    void Revive();
    void GameOver();
    void Pause() override;
    void PauseGame() override;
    void UnpauseGame() override;
    void StatisticsContinueButton();
    void EndExpProcess();
    void EndRun();
    // Escape and Tab went down this frame.
    void HandleEscape();
    void HandleTab();

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void Tick() override;
    void OnDestroy() override;

private:
    // Floor flow routines.
    Engine::Routine PlaceCharacter();
    Engine::Routine AdvanceFloor(bool isBiomeChanging);
    Engine::Routine LevelCompleted();
    Engine::Routine DisplayDungeonLevelText();
    // End-of-run routines.
    Engine::Routine ReviveRoutine();
    Engine::Routine GameWon();
    Engine::Routine GameLost();
    Engine::Routine QuitTower();
    Engine::Routine ShowEndGameStats();
    Engine::Routine ShowGearResultsRoutine();
    Engine::Routine ContinueGameRoutine();
    Engine::Routine LoadSceneAsync(std::string sceneName);
    void ReturnToTown();
    void EmptyBag();

    void HandleGameEvent(std::string_view name);
    void HandleRoomChanged(Engine::Handle<Dungeon::Room> room);
    void HandleRoomCleared(Engine::Handle<Dungeon::Room> room);
    void HandleEnterCombat();
    void HandleBiomeShifted(Dungeon::Biome biome);
    void HandleCharacterDestroyed(Combat::CombatEvents* hub, bool isPlayer, int points);
    void SubscribeCharacter();
    // "03", then the store's "Save" unless a record failed to load.
    void SaveRun();
    void SaveStore();
    void PlaySound(const SoundEffectSO& sound);
    void PlayMusic(const MusicTrackSO& track, float fadeOut, float fadeIn);
    // Stops the saves of this run scene and tells the player, once.
    void ReportLoadFailed();
    void GrantRetraceRewards(Player::Character& target);
    void RequestPicture(std::string_view name, void (GameManager::*apply)(const Engine::Sprite*));
    void SetFadeAt(float alpha, Engine::Color colour);
    void ClearFadePicture();
    static std::string FloorText(Engine::LocalizedString& text, int floor);

    GameState runOutcome_ = GameState::GameStarted;
    // Once-guards of their own, so that a pause in between cannot start a routine again.
    bool inGameWonState_ = false;
    bool inRestartState_ = false;
    bool gearResultsShown_ = false;
    bool continueStarted_ = false;
    bool advancing_ = false;
    // From the start of a floor advance until its state is set: a pause waits for that moment,
    // since the advance would otherwise set its state under the pause.
    bool advanceFading_ = false;
    bool pausePending_ = false;
    // A death has taken its revive and the revive window is deciding: later destructions until
    // then belong to the same death.
    bool awaitingRevive_ = false;
    bool loadFailedReported_ = false;
    // The current floor's boss room has been opened.
    bool bossStageOpened_ = false;
    Engine::ObjectHandle reviveEffect_;
};

}  // namespace Duskreach::Foundation
