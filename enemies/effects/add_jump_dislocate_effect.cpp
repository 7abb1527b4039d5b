/*
 * Moves the user to a point in one of two ways. The instant way picks a position, sets it, plays a
 * sound and completes within the same call; the timed way starts a routine that recomputes the
 * position each frame from the elapsed time and completes when it ends. Spawn cells, the player's
 * position and the sound belong to the instant way alone, while distanceToTarget serves both.
 */
#include "enemies/effects/add_jump_dislocate_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "enemies/effects/effect_support.h"
#include "enemies/path_finding/room_path_grid.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/physics.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "player/player_controller.h"
#include "combat/scene_player.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Enemies::Effects {
namespace {

using Finished = Abilities::AbilityEffects::EffectFinished;

// The effect is taken by value because the routine lives on after the call that started it, and a
// reference could dangle across a frame wait. The ability data is shared instead, so changes to
// its target point are seen here.
Engine::Routine Jump(AddJumpDislocateEffect self, std::shared_ptr<Abilities::AbilityData> data, Finished finished) {
    Engine::ObjectHandle user = data->user;
    const Engine::Vec3 start = user->position();
    float elapsed = 0.f;
    while (user && elapsed < self.dislocationTime) {
        // A target point that moves is followed.
        elapsed += Engine::Time::deltaTime();
        user->SetPosition(self.JumpPosition(start, data->targetPoint, elapsed));
        co_await Engine::NextFrame();
    }
    // The landing point is tested only after the flight and only if a mask was configured. Without
    // a current room to ask for another place, the user stays where it landed.
    if (user && self.jumpLayerMask != Engine::LayerMask::Nothing()) {
        const Engine::Vec3 target = data->targetPoint;
        if (PhysicsOf(*user).OverlapCircle({target.x, target.y}, 0.1f, self.jumpLayerMask))
            if (const Foundation::RunController* run = Foundation::RunController::Current(); run && run->GetCurrentRoom())
                user->SetPosition(run->SuitablePositionInCurrentRoom(target, self.distanceToTarget));
    }
    // Called even if the user vanished during the jump, so that whoever waits for this step is not
    // left waiting.
    if (finished) finished();
}

// The choices are tried in order: a random spawn cell, then the player, then the move's target
// point, which also serves when no player is found. A spawn cell is used as it is; the other two
// are shortened by StopShort.
Engine::Vec3 InstantPosition(const AddJumpDislocateEffect& self, const Abilities::AbilityData& data, Engine::Vec3 from) {
    if (self.moveToSpawnPosition) {
        const PathFinding::RoomPathGrid* room = PathFinding::RoomPathGridSource::CurrentGrid();
        // A room without spawn cells falls back to the aimed point.
        if (room && !room->spawnPositionArray.empty()) {
            const auto& cells = room->spawnPositionArray;
            const auto& cell = cells[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(cells.size())))];
            return room->grid.CellToWorld({cell.x, cell.y, 0});
        }
    }
    Engine::Vec3 aimed = data.targetPoint;
    if (self.retarget)
        if (const Engine::Object* player = Combat::ScenePlayer::Find(data.GetUser()->world())) {
            aimed = player->position();
            if (self.predictPlayerPoisition)
                if (const auto* controller = player->GetComponent<Player::PlayerController>()) {
                    const Engine::Vec2 d = controller->GetLastDirection();
                    aimed = aimed + Engine::Vec3{d.x, d.y, 0.f};
                }
        }
    return self.StopShort(from, aimed);
}

}  // namespace

// Keys are expected in rising time order, as the scan takes the first key at or after t; outside
// their range the nearest end value holds. With keys (0, 0), (0.5, 1) and (1, 0), t = 0.25 gives 0
// + 1 * 0.25 / 0.5 = 0.5.
float JumpCurve::Evaluate(float t) const {
    if (keys.empty()) return 4.f * t * (1.f - t);
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            const auto [t0, v0] = keys[i - 1];
            const auto [t1, v1] = keys[i];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    return keys.back().second;
}

Engine::Vec3 AddJumpDislocateEffect::JumpPosition(Engine::Vec3 start, Engine::Vec3 target, float elapsed) const {
    float t = dislocationTime > 0.f ? elapsed / dislocationTime : 1.f;
    // The curve gets t before it is clamped. On a late last frame the default parabola goes
    // negative, 4 * 1.1 * -0.1 = -0.44 at t = 1.1, and the clamp turns that into no lift.
    const float h = std::clamp(jumpAnimCurve.Evaluate(t), 0.f, 1.f) * maxJumpHeight;
    t = std::clamp(t, 0.f, 1.f);
    // The lift is added to y. From (0, 0) to (4, 0) with a height of 1 and no keys, halfway
    // through gives (2, 1).
    return {start.x + (target.x - start.x) * t, start.y + (target.y - start.y) * t + h, 0.f};
}

// Aiming from (0, 0) at (5, 0) with a distance of 1 gives (4, 0). A user already nearer than that
// is moved back: from (4.5, 0) the result is also (4, 0).
Engine::Vec3 AddJumpDislocateEffect::StopShort(Engine::Vec3 from, Engine::Vec3 aimed) const {
    const Engine::Vec3 back = from - aimed;
    const float length = std::sqrt(back.x * back.x + back.y * back.y);
    if (length < 0.00001f) return {aimed.x, aimed.y, 0.f};
    return {aimed.x + back.x / length * distanceToTarget, aimed.y + back.y / length * distanceToTarget, 0.f};
}

void AddJumpDislocateEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Finished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    if (!user) {
        if (finished) finished();
        return;
    }
    if (instantDislocation) {
        const Engine::Vec3 start = user->position();
        user->SetPosition(InstantPosition(*this, *data, start));
        // The sound plays at the place the user left, not where it arrived.
        PlaySound(dislocateSoundEffect, start);
        if (finished) finished();
        return;
    }
    Engine::Routines::Start(*user, Jump(*this, data, std::move(finished)));
}

void AddJumpDislocateEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "moveToSpawnPosition", moveToSpawnPosition);
    ReadMember(data, "instantDislocation", instantDislocation);
    ReadMember(data, "retarget", retarget);
    ReadMember(data, "predictPlayerPoisition", predictPlayerPoisition);
    ReadMember(data, "distanceToTarget", distanceToTarget);
    ReadMember(data, "dislocateSoundEffect", dislocateSoundEffect);
    ReadMember(data, "dislocationTime", dislocationTime);
    ReadMember(data, "jumpAnimCurve", jumpAnimCurve.keys);
    ReadMember(data, "maxJumpHeight", maxJumpHeight);
    jumpLayerMask = ReadMask(data, "jumpLayerMask", jumpLayerMask);
}

}  // namespace Duskreach::Enemies::Effects
