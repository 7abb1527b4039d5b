#pragma once
// What the subsystems below the run controller may ask of it. The dungeon, the statistics, the
// interface, the settings and the combat model reach the run through this; the run scene's
// controller (foundation/run/game_manager.h) is the one implementation.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "foundation/shared/game_state.h"
#include "foundation/shared/skill_action.h"

namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Combat {
struct DamageParameters;
}
namespace Duskreach::Dungeon {
class Room;
class DungeonLevelSO;
}  // namespace Duskreach::Dungeon

namespace Duskreach::Foundation {

class RunController {
public:
    // The run scene's controller; none outside a run.
    static RunController* Current() { return find_ ? find_() : nullptr; }

    GameState gameState = GameState::GameStarted;
    GameState previousGameState = GameState::GameStarted;
    // Designer switch: boss rooms start open.
    bool debugMode = false;

    // The floor being played, counted from 1 (the 0-based floor index + 1), and the tower's
    // floor count.
    virtual int GetCurrentFloor() const = 0;
    virtual int GetFloors() const = 0;
    virtual int GetRevivesLeft() const = 0;
    virtual float GetGameTime() const = 0;
    virtual void SetGameTime(float seconds) = 0;
    virtual void Revive() = 0;
    virtual void GameOver() = 0;
    virtual void EnableCharacterControls() = 0;
    // Starts the floor advance, unless one is already under way.
    virtual void StartAdvanceFloor(bool isBiomeChanging) = 0;
    virtual const Dungeon::DungeonLevelSO* GetCurrentDungeonLevel() const = 0;
    virtual Dungeon::Room* GetCurrentRoom() const = 0;
    virtual void SetCurrentRoom(Engine::Handle<Dungeon::Room> room) = 0;
    // A random preferred-path point of the current room within range, else the centre
    // (Dungeon::Utils::GetSuitableRoomWorldPosition); only while there is a current room.
    virtual Engine::Vec3 SuitablePositionInCurrentRoom(Engine::Vec3 centerPosition, float range) const = 0;
    // Whether the nearest placed room up the object's parents is the current room; false without
    // a current placed room or outside any placed room.
    virtual bool InCurrentRoom(const Engine::Object& object) const = 0;
    // The damage upgrade the run character's skill book holds for a slot; none without one.
    virtual const Combat::DamageParameters* SkillDamageUpgrade(Player::SkillAction slot) const = 0;
    // A game message is on screen: the player's buttons wait.
    virtual bool MessageOn() const = 0;
    // The floor map may open now, and opening it; the pause menu.
    virtual bool CanOpenMap() const = 0;
    virtual void DisplayDungeonOverviewMap() = 0;
    virtual void Pause() = 0;
    // Stops the run behind a window (controls off, time scale 0) and starts it again.
    virtual void PauseGame() {}
    virtual void UnpauseGame() {}

protected:
    ~RunController() = default;
    // The run controller names, once, how to find the current one.
    static void SetFinder(RunController* (*find)()) { find_ = find; }

private:
    static inline RunController* (*find_)() = nullptr;
};

}  // namespace Duskreach::Foundation
