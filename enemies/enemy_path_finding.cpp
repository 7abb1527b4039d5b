/*
 * Steers an enemy body along grid paths and keeps its move speed. Two entries share one waypoint
 * list and one follower routine: Tick leads to MoveEnemy, which heads for the stored target
 * through motion events, while PathToPosition serves abilities and shifts the body directly. Both
 * build with CreatePath and then call StartFollowing, after which FollowStep takes waypoints from
 * the back of the list. Timed speed changes sit in a list whose sum sets the speed, and a
 * generation number tells their expiry routines whether that list was cleared. SetMovementDetails
 * supplies the base speed and starts the ticking.
 */
#include "enemies/enemy_path_finding.h"

#include "abilities/utils.h"
#include "combat/combat_events.h"
#include "combat/condition_handler.h"
#include "combat/health.h"
#include "combat/motion_events.h"
#include "combat/movement_details_so.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/path_finding/a_star.h"
#include "enemies/path_finding/room_path_grid.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/rigidbody.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/settings_type.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "foundation/settings/setting_queries.h"
#include "combat/scene_player.h"

#include <cmath>

namespace Duskreach::Enemies {

using Engine::Vec3;
using PathFinding::RoomPathGrid;
using Dungeon::Cell;

void EnemyPathFinding::OnCreate() {
    // Room for the paths of a large room, so rebuilds in a fight do not grow it.
    movementSteps.reserve(kPathReserve);
    enemy_ = object().GetComponent<Enemy>();
    motion_ = object().GetComponent<Combat::MotionEvents>();
}

void EnemyPathFinding::OnEnable() {
    // Repeats a lookup that found nothing in OnCreate; SetMovementDetails does the same.
    if (!enemy_) enemy_ = object().GetComponent<Enemy>();
    if (Combat::MotionEvents* motion = motion_.get())
        Keep(motion->OnMoveSpeedChanged.Subscribe(this, &EnemyPathFinding::HandleMoveSpeedChanged));
    if (auto* hub = object().GetComponent<Combat::CombatEvents>()) {
        Keep(hub->OnConditionsCleansed.Subscribe(this, &EnemyPathFinding::HandleConditionsCleansed));
        Keep(hub->OnDestroy.Subscribe([this](Combat::CombatEvents*, bool, int) {
            AbilityMotion = false;
            StopMove();
            // StopMove alone would not hold, since a later MoveTo sets shouldMove again; with
            // ticking off, Tick starts no new path for the dead enemy.
            ticking_ = false;
        }));
    }
}

void EnemyPathFinding::OnDisable() {
    StopFollowing();
    follower_.Kill();
    ticking_ = false;
}

// Reports the position as reached even when the goal was not. Waypoints left in the list are
// harmless: following starts again only after CreatePath has cleared and refilled it.
void EnemyPathFinding::StopMove() {
    shouldMove = false;
    StopFollowing();
    if (Combat::MotionEvents* motion = motion_.get()) motion->InvokePositionReachedEvent();
}

void EnemyPathFinding::TogglePathFinder(bool resume) {
    if (!resume) {
        StopMove();
        ticking_ = false;
        return;
    }
    if (Combat::MotionEvents* motion = motion_.get()) motion->InvokeIdleEvent();
    ticking_ = true;
}

void EnemyPathFinding::SetMovementDetails(std::shared_ptr<const Combat::MovementDetailsSO> details) {
    movementDetails = std::move(details);
    if (!enemy_) enemy_ = object().GetComponent<Enemy>();
    if (Engine::Object* player = Combat::ScenePlayer::Find(object().world()))
        referencePosition = player->position();
    moveSpeed = originalSpeed = movementDetails ? movementDetails->GetMoveSpeed() : 0.f;
    // Clears shouldMove before ticking starts again, so a reused body stands still until it is
    // given a new goal.
    StopMove();
    ResetSpeed();
    // A full cooldown delays the first rebuild until a second of wanted movement has been counted,
    // unless the target is more than 5 away from the reference position set above.
    currentEnemyPathRebuildCooldown = kRebuildCooldown;
    ticking_ = true;
}

void EnemyPathFinding::ResetSpeed() {
    activeSpeedModifiers.clear();
    // Expiry routines still waiting hold iterators into the list just cleared. Raising the number
    // makes the one they captured stale, so they end without touching the list.
    ++modifierGeneration_;
    moveSpeed = originalSpeed;
    UpdateMoveSpeed();
}

void EnemyPathFinding::Tick() {
    if (!ticking_) return;
    Engine::World& world = object().world();
    const Engine::Object* player = Combat::ScenePlayer::Find(world);
    const Combat::Health* playerHealth = player ? Combat::ScenePlayer::FindHealth(world) : nullptr;
    if (!player || (playerHealth && playerHealth->IsDead()) || (enemy_ && enemy_->IsDead())) {
        // Switches ticking off instead of skipping one frame: only TogglePathFinder(true) or
        // SetMovementDetails switches it on again.
        ticking_ = false;
        return;
    }
    if (!shouldMove || AbilityMotion) {
        StopFollowing();
        return;
    }
    MoveEnemy();
}

void EnemyPathFinding::MoveEnemy() {
    // Counted before the slot test, so that every moving frame shortens the cooldown; behind the
    // test only one frame in 60 would.
    currentEnemyPathRebuildCooldown -= Engine::Time::deltaTime();
    // Counted from the beats' start, so that a floor's rebuild slots fall on the same frames
    // however long the game ran before it.
    const std::int64_t frame = object().world().clock().beatFrames();
    // An enemy with slot 7 gets past here on frames 7, 67, 127 and so on, which spreads the
    // searches of enemies with different slots over different frames.
    if (frame % kFrameSlots != updateFrameNumber) return;
    // Measured against the goal of the last rebuild, not against the body. With 0.4 seconds of
    // cooldown left, a goal that moved by 3 waits, while one that moved by 6 is rebuilt on this
    // slot.
    const bool moved = std::sqrt(Abilities::Utils::SquaredDistance(referencePosition, targetPosition)) > kGoalMoveForRebuild;
    if (currentEnemyPathRebuildCooldown > 0.f && !moved) return;
    // Both are stored before the search, so a failed search also waits for the cooldown or a moved
    // goal instead of repeating on the next slot.
    referencePosition = targetPosition;
    currentEnemyPathRebuildCooldown = kRebuildCooldown;
    if (!CreatePath(referencePosition)) return;  // an old path still running is left to finish
    if (Combat::MotionEvents* motion = motion_.get()) motion->InvokeIdleEvent();
    StartFollowing(false, 1.f);
}

bool EnemyPathFinding::GetNearestNonObstaclePosition(const RoomPathGrid& room, Vec3 goal, Cell& cell) {
    const Cell g = room.grid.WorldToCell(goal);
    if (room.IsWalkable({g.x, g.y, 0})) {
        cell = {g.x, g.y, 0};
        return true;
    }
    int offsets[8][2];
    int count = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) {
                offsets[count][0] = dx;
                offsets[count][1] = dy;
                ++count;
            }
    // Draws neighbours without repeats: a blocked one is overwritten by the last entry and the
    // count shrinks. If index 2 fails out of 8, entry 7 moves to index 2 and the next draw is
    // among the first 7, so eight tries cover the whole ring.
    for (int tries = 0; tries < 8 && count > 0; ++tries) {
        const int i = Engine::Random::Range(0, count);
        const Cell c{g.x + offsets[i][0], g.y + offsets[i][1], 0};
        if (room.IsWalkable(c)) {
            cell = c;
            return true;
        }
        offsets[i][0] = offsets[count - 1][0];
        offsets[i][1] = offsets[count - 1][1];
        --count;
    }
    // A room without spawn cells has nothing to fall back on: no goal, no path.
    if (room.spawnPositionArray.empty()) return false;
    const Dungeon::CellXY s = room.spawnPositionArray[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(room.spawnPositionArray.size())))];
    cell = {s.x, s.y, 0};
    return true;
}

// Also moves the body: whichever cell is chosen, the object is placed on its centre at once, so
// the path begins where the body stands. The block of nine cells around the start is scanned
// first, then the preferred cells. On failure neither the body nor the output cell changes.
bool EnemyPathFinding::FindValidPosition(const RoomPathGrid& room, Cell start, Cell& cell) {
    auto place = [&](Cell c) {
        const Vec3 centre = room.CellCentre(c);
        object().SetPosition(centre);
        cell = c;
        return true;
    };
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const Cell c{start.x + dx, start.y + dy, 0};
            if (room.IsWalkable(c)) return place(c);
        }
    // Nothing walkable around and no preferred cell to go to: stay, without a path.
    if (room.preferredPathList.empty()) return false;
    const Cell* best = nullptr;
    float bestDistance = 0.f;
    for (const Cell& c : room.preferredPathList) {
        const float d = Abilities::Utils::SquaredDistance({static_cast<float>(c.x), static_cast<float>(c.y), 0.f},
                                                          {static_cast<float>(start.x), static_cast<float>(start.y), 0.f});
        // Distances are squared, so this takes the first listed cell less than 5 cells away, not
        // the nearest. An offset of (3, 3) gives 18 and is taken at once; (3, 4) gives 25 and only
        // competes for the closest.
        if (d < 25.f) return place(c);
        if (!best || d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    }
    // Not null here: the list is not empty, and its first cell either returned above or became the
    // best.
    return place(*best);
}

bool EnemyPathFinding::CreatePath(Vec3 goal) {
    const RoomPathGrid* room = PathFinding::RoomPathGridSource::CurrentGrid();
    // The old path is dropped before anything can fail, so a false result leaves no waypoints of
    // an earlier goal behind.
    hasPath = false;
    movementSteps.clear();
    if (!room) return false;
    Cell start = room->grid.WorldToCell(object().position());
    start.z = 0;
    // The start goes in by value as the centre of the search and by reference as its result, so
    // writing the result does not disturb the search.
    if (!room->IsWalkable(start) && !FindValidPosition(*room, start, start)) {
        if (Combat::MotionEvents* motion = motion_.get()) motion->InvokeIdleEvent();
        return false;
    }
    Cell goalCell;
    if (!GetNearestNonObstaclePosition(*room, goal, goalCell) ||
        !room->Search().BuildPath(*room, start, goalCell, movementSteps)) {
        if (Combat::MotionEvents* motion = motion_.get()) motion->InvokeIdleEvent();
        return false;
    }
    // The list runs from the goal back to the start. Walking to the start cell's centre first
    // could send the body backwards. If nothing is left afterwards, the follower ends on its first
    // step.
    movementSteps.pop_back();  // the start cell's own centre
    hasPath = true;
    return true;
}

// One follower routine lives as long as the component is enabled and picks up each new path,
// so a rebuild costs no new routine.
Engine::Routine EnemyPathFinding::FollowRoutine(Engine::Handle<EnemyPathFinding> self) {
    for (;;) {
        // Checked after every wait, because the component may be gone by the time the routine
        // resumes.
        if (!self) co_return;
        if (self->following_) self->FollowStep();
        co_await Engine::NextFrame();
    }
}

void EnemyPathFinding::StartFollowing(bool quiet, float moveSpeedModifier) {
    following_ = true;
    quiet_ = quiet;
    quietModifier_ = moveSpeedModifier;
    // Drops the waypoint of the previous path, so the first step takes one from the new list.
    haveWaypoint_ = false;
    if (follower_.alive())
        FollowStep();  // the new path's first step at once, as a new routine's would be
    else
        follower_ = Engine::Routines::Start(*this, FollowRoutine(this),
                                            {.segment = Engine::RoutineSegment::Physics, .killOnDisable = true});
}

void EnemyPathFinding::StopFollowing() {
    following_ = false;
    haveWaypoint_ = false;
}

void EnemyPathFinding::FollowStep() {
    if (!haveWaypoint_) {
        // No waypoint held and none left means the path is done. Arrival is therefore reported on
        // the step after the last waypoint was reached, and a quiet path ends without any event.
        if (movementSteps.empty()) {
            following_ = false;
            if (!quiet_)
                if (Combat::MotionEvents* motion = motion_.get()) {
                    motion->InvokePositionReachedEvent();
                    motion->InvokeIdleEvent();
                }
            return;
        }
        waypoint_ = movementSteps.back();
        movementSteps.pop_back();
        haveWaypoint_ = true;
    }
    const Vec3 at = object().position();
    // Takes the waypoint's z, so the distance is measured in the plane only and a difference in
    // depth cannot keep a waypoint from being reached.
    const Vec3 flat{at.x, at.y, waypoint_.z};
    const Vec3 d = waypoint_ - flat;
    const float length = d.Magnitude();
    if (length <= kWaypointReach) {
        haveWaypoint_ = false;  // done: the next step takes the next waypoint
        return;
    }
    if (!quiet_) {
        // The event is repeated on each step until the waypoint is within reach, and carries the
        // current move speed, so a slow takes effect in the middle of a path.
        if (Combat::MotionEvents* motion = motion_.get()) motion->InvokePositionMotionEvent(waypoint_, flat, moveSpeed);
        return;
    }
    // The ability path mode moves the body itself, without motion events.
    const Vec3 direction = length < 0.00001f ? Vec3{} : d * (1.f / length);
    // At speed 4, modifier 1.5 and a fixed step of 0.02 seconds, the body moves 0.12 on this step.
    const float step = moveSpeed * quietModifier_ * Engine::Time::fixedDeltaTime();
    const Engine::Vec2 to{at.x + direction.x * step, at.y + direction.y * step};
    if (Engine::Rigidbody* body = object().GetComponent<Engine::Rigidbody>())
        body->MovePosition(to);
    else
        object().SetPosition({to.x, to.y, at.z});
}

void EnemyPathFinding::PathToPosition(Vec3 position, float moveSpeedModifier) {
    // Tick stops the follower while shouldMove is false, so the ability's path needs it set as
    // well.
    shouldMove = true;
    currentEnemyPathRebuildCooldown -= Engine::Time::deltaTime();
    // Counting calls keeps the slot reachable when the caller runs on fewer physics steps than
    // there are frames, which a frame-count gate could miss for ever.
    const std::int64_t call = pathToPositionCalls_++;
    if (call % kFrameSlots != updateFrameNumber % kFrameSlots) return;
    const bool moved = std::sqrt(Abilities::Utils::SquaredDistance(referencePosition, position)) > kGoalMoveForRebuild;
    if (currentEnemyPathRebuildCooldown > 0.f && !moved) return;
    referencePosition = position;
    currentEnemyPathRebuildCooldown = kRebuildCooldown;
    if (!CreatePath(position)) return;
    StartFollowing(true, moveSpeedModifier);
}

void EnemyPathFinding::AnimEvent_PlayStepsSE() {
    if (!Foundation::IsOn(Foundation::SettingsType::PlayEnemyStepsSfx) || !movementDetails || !movementDetails->stepsSE) return;
    const Engine::Object* player = Combat::ScenePlayer::Find(object().world());
    const Combat::Health* playerHealth = player ? player->GetComponent<Combat::Health>() : nullptr;
    if (!player || (playerHealth && playerHealth->IsDead())) return;
    if (auto* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(movementDetails->stepsSE, object().position());
}

void EnemyPathFinding::HandleMoveSpeedChanged(float change, float duration) {
    // Only slows can be refused by the brain; speed-ups skip the question.
    if (change < 0.f && enemy_ && enemy_->brain && !enemy_->brain->CanApplyCondition(Combat::ConditionType::Slow)) return;
    activeSpeedModifiers.push_back({change, duration});
    // A list iterator stays valid while other modifiers come and go, so each routine can later
    // remove exactly its own entry. Only clearing the list breaks it, which the generation number
    // covers.
    auto node = std::prev(activeSpeedModifiers.end());
    Engine::Routines::Start(*this, RemoveSpeedChangeRoutine(this, duration, node, modifierGeneration_));
    UpdateMoveSpeed();
}

Engine::Routine EnemyPathFinding::RemoveSpeedChangeRoutine(Engine::Handle<EnemyPathFinding> self, float duration,
                                                          std::list<SpeedModifier>::iterator node, std::uint64_t generation) {
    co_await Engine::WaitSeconds(duration);
    // A cleared list (a cleanse, a new spawn) took the modifier already.
    if (!self || self->modifierGeneration_ != generation || (self->enemy_ && self->enemy_->IsDead())) co_return;
    self->activeSpeedModifiers.erase(node);
    self->UpdateMoveSpeed();
}

// Modifiers add up before they scale the original speed: with an original speed of 4, slows of
// -0.3 and -0.2 give 0.5 * 4 = 2. Working from the original each time keeps expired modifiers from
// leaving a remainder.
void EnemyPathFinding::UpdateMoveSpeed() {
    float sum = 0.f;
    for (const SpeedModifier& m : activeSpeedModifiers) sum += m.Change;
    Combat::MotionEvents* motion = motion_.get();
    // A tolerance, because float changes that cancel out may not sum to exactly zero; the original
    // speed is then restored as it was.
    if (std::fabs(sum) < 0.001f) {
        moveSpeed = originalSpeed;
        if (motion) motion->InvokeMoveSpeedResetEvent();
    } else {
        // The floor keeps the speed from reaching zero or turning negative: slows of -0.8 and -0.6
        // sum to -1.4, are held at -0.999, and leave a thousandth of the original speed.
        moveSpeed = (std::max(sum, -0.999f) + 1.f) * originalSpeed;
        if (motion) motion->InvokeMoveSpeedUpdatedEvent(moveSpeed);
    }
}

void EnemyPathFinding::HandleConditionsCleansed(bool all, Combat::ConditionType type) {
    // Acts only while the enemy is slower than its original speed. The clear then takes the whole
    // list, so speed-ups running beside the slow end too.
    if (!(all || type == Combat::ConditionType::Slow) || (enemy_ && enemy_->IsDead()) || moveSpeed >= originalSpeed) return;
    activeSpeedModifiers.clear();
    ++modifierGeneration_;
    UpdateMoveSpeed();
}

}  // namespace Duskreach::Enemies
