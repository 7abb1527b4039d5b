#pragma once
// Moves an enemy body through the room it fights in. The states give it a goal and let it move
// or stop it; each frame it decides whether to rebuild the path (only on the enemy's frame slot
// of 60, and then only when a second has passed or the goal moved by more than 5), rebuilds it
// with the room's grid search, and follows it waypoint by waypoint on the physics step. It also
// owns the enemy's move speed, changed by timed slows and speed-ups.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/grid.h"

#include <list>
#include <memory>
#include <vector>

namespace Duskreach::Combat {
class MovementDetailsSO;
class MotionEvents;
class CombatEvents;
enum class ConditionType : int;
}  // namespace Duskreach::Combat

namespace Duskreach::Enemies {

namespace PathFinding {
struct RoomPathGrid;
}
class Enemy;

class EnemyPathFinding : public Engine::Component {
public:
    static constexpr int kFrameSlots = 60;
    static constexpr float kRebuildCooldown = 1.f;
    static constexpr float kGoalMoveForRebuild = 5.f;
    static constexpr float kWaypointReach = 0.2f;
    static constexpr std::size_t kPathReserve = 160;

    struct SpeedModifier {
        float Change = 0.f;
        float Duration = 0.f;
    };

    std::shared_ptr<const Combat::MovementDetailsSO> movementDetails;
    // The current path, the next waypoint last; empty without a path.
    std::vector<Engine::Vec3> movementSteps;
    bool hasPath = false;
    Engine::Vec3 referencePosition{};
    Engine::Vec3 targetPosition{};
    float currentEnemyPathRebuildCooldown = 0.f;
    int updateFrameNumber = 1;
    float moveSpeed = 0.f;
    float originalSpeed = 0.f;
    std::list<SpeedModifier> activeSpeedModifiers;
    bool shouldMove = false;
    bool AbilityMotion = false;

    void MoveTo(Engine::Vec3 position) {
        targetPosition = position;
        shouldMove = true;
    }
    void StopMove();
    void TogglePathFinder(bool resume);
    void SetMovementDetails(std::shared_ptr<const Combat::MovementDetailsSO> details);
    void SetUpdateFrameNumber(int slot) { updateFrameNumber = slot; }
    void ModifyMoveSpeed(float change) { moveSpeed = (change + 1.f) * originalSpeed; }
    void ResetSpeed();
    float GetMovementSpeed() const { return moveSpeed; }
    float GetOriginalSpeed() const { return originalSpeed; }
    bool ticking() const { return ticking_; }

    // The path mode of ability effects, called on every step of their own routine: rebuilds on
    // this enemy's slot (counted in calls, not frames, since the caller may run on the physics
    // step) when a second has passed or the goal moved by more than 5, and moves the body itself
    // without motion events.
    void PathToPosition(Engine::Vec3 position, float moveSpeedModifier);
    // Called by the walk animation on each step.
    void AnimEvent_PlayStepsSE();

    // Builds a path to the goal now, whatever the slot; false when there is none.
    bool CreatePath(Engine::Vec3 goal);
    // The goal's cell when walkable, else a random walkable neighbour, else a random spawn
    // cell; none when all fail (a room without spawn cells).
    static bool GetNearestNonObstaclePosition(const PathFinding::RoomPathGrid& room, Engine::Vec3 goal,
                                              Dungeon::Cell& cell);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Tick() override;

private:
    void MoveEnemy();
    void UpdateMoveSpeed();
    void HandleMoveSpeedChanged(float change, float duration);
    void HandleConditionsCleansed(bool all, Combat::ConditionType type);
    bool FindValidPosition(const PathFinding::RoomPathGrid& room, Dungeon::Cell start, Dungeon::Cell& cell);
    static Engine::Routine FollowRoutine(Engine::Handle<EnemyPathFinding> self);
    void StartFollowing(bool quiet, float moveSpeedModifier);
    void StopFollowing();
    void FollowStep();
    static Engine::Routine RemoveSpeedChangeRoutine(Engine::Handle<EnemyPathFinding> self, float duration,
                                                    std::list<SpeedModifier>::iterator node, std::uint64_t generation);

    Engine::Handle<Enemy> enemy_;
    Engine::Handle<Combat::MotionEvents> motion_;
    bool ticking_ = false;
    bool following_ = false;
    bool quiet_ = false;
    float quietModifier_ = 1.f;
    bool haveWaypoint_ = false;
    Engine::Vec3 waypoint_{};
    std::uint64_t modifierGeneration_ = 0;
    std::int64_t pathToPositionCalls_ = 0;
    Engine::RoutineHandle follower_;
};

}  // namespace Duskreach::Enemies
