#pragma once
// The town scene's manager; it exists only in the town. It shows one town area at a time and
// switches them behind a black overlay when a porter is used, swaps the character when another
// class is picked, keeps the town record, and takes the player into the tower at a chosen floor
// for its toll.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/save/save_participant.h"
#include "foundation/shared/active_scene.h"
#include "foundation/shared/singleton.h"

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Duskreach::Engine {
class CanvasGroup;
class Object;
}  // namespace Duskreach::Engine
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Meta {

class TownSceneManager : public Foundation::Singleton<TownSceneManager>, public Engine::SaveParticipant {
public:
    static constexpr const char* kRecordKey = "TownScene_SpawnPosition";
    static constexpr const char* kFreeEntrancePlacement = "entrance-toll";
    // The floors the tower can be entered at (0-based) and their Rozuvov toll.
    static constexpr std::array<std::pair<int, int>, 9> kEntranceToll = {
        {{0, 0}, {9, 3000}, {19, 12000}, {29, 24000}, {39, 45000}, {49, 60000}, {59, 80000}, {69, 100000}, {79, 150000}}};
    static std::optional<int> TollOf(int floor);

    // The area objects, by ActiveScene value; any may be absent.
    std::array<Engine::ObjectHandle, 5> areas;
    Engine::Vec3 spawnPosition{};
    Engine::Handle<Engine::CanvasGroup> fadeCanvas;

    // Set by the scene: the walk into the tower (announces it, stores the bag, saves unless told
    // not to, loads the run), where the next run starts, a new town character of a class at a
    // place (the current class for an empty id), the town's music, and a rewarded video in place
    // of the ads manager's (tests).
    std::function<void(bool save)> enterTower;
    std::function<void(int floor)> setDungeonLevel;
    std::function<Player::Character*(const std::string& classId, Engine::Vec3 at)> instantiateCharacter;
    std::function<void(std::function<void(bool watched)> done)> showRewardedVideo;
    std::function<void()> playMusic;
    // The merchants' roll, once their offers are an hour old; and the clock it is read on.
    std::function<void()> refreshOfferings;
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };

    // The character spawned in the town for the current class; none until it is spawned.
    Engine::Handle<Player::Character> _currentCharacter;
    ActiveScene _activeScene = ActiveScene::MainTown;
    int _selectedFloor = 0;
    // A saved record failed to load: the town saves no more.
    bool _loadFailed = false;
    // The merchants' part of the town record.
    std::vector<std::string> itemShopOfferings, gearShopOfferings;
    int itemVendorBudget = 0, gearVendorBudget = 0;
    std::string lastRefreshTime;

    void SetActiveScene(ActiveScene scene);
    // The floor buttons: asks to enter at a floor (with its toll past the first floors).
    void RequestEnterDungeon(int floor);
    // The confirm buttons of the entrance and toll windows: pays the toll and goes.
    void EnterDungeon();
    // The toll window's free-with-advertisement button.
    void FreeEntrance();
    bool entering() const { return entering_; }
    // The pause menu's quit: saves (unless a load failed) and goes back to the title.
    void QuitToTitle();

    std::string GetGuid() const override { return kRecordKey; }
    std::string OnSave() override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return false; }

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

protected:
    // Also names where Utils::Character finds the town's character.
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void HandleGameEvent(std::string_view name);
    void EnterTower(int floor);
    void SaveUnlessFailed();
    Engine::Routine HandlePortedActiveScene(ActiveScene scene);
    Engine::Routine SwapCharacter(std::string classId);
    Engine::Routine Fade(float from, float to, float seconds);
    Engine::Routine Arrive();
    // Stops the town's saves and tells the player, once per visit.
    void ReportLoadFailed();

    bool reported_ = false;
    bool entering_ = false;
};

}  // namespace Duskreach::Meta
