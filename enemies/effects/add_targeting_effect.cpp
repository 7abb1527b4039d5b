/*
 * Settles the point an enemy ability strikes and shows where it will land. StartEffect picks a
 * point by targetingType, writes it to the activation's AbilityData, then spawns a pooled
 * telegraph or raises an event on the user's combat hub. The two zoning kinds also start a routine
 * that follows the target across frames and writes the final point later, so for them the point
 * present when finished is called is provisional. Those routines hold shared pointers to the
 * effect and the activation, which keeps both alive while they wait.
 */
#include "enemies/effects/add_targeting_effect.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/combat_events.h"
#include "combat/motion_events.h"
#include "combat/ranged_entity.h"
#include "enemies/telegraphs/enemy_pooled_indicator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/settings.h"
#include "combat/scene_player.h"

namespace Duskreach::Enemies {

namespace {

using Engine::Vec3;
using Abilities::AbilityData;
using Abilities::Targeting::NormalizedOrZero;
using Self = std::shared_ptr<const AddTargetingEffect>;

// The activation may have no target, so callers pass the point they already have and get it back
// in that case.
Vec3 TargetPosition(const AbilityData& data, Vec3 fallback) {
    const Engine::Object* target = data.GetTarget();
    return target ? target->position() : fallback;
}

// Without retarget the point found earlier is returned as it is. With retarget it becomes the
// target's position, and with fixRanged only the direction to the target is kept: the point goes
// out to the first obstacle or to the full targetingRange.
Vec3 AimedPoint(const AddTargetingEffect& effect, AbilityData& data, const Engine::Object& user) {
    Vec3 point = data.targetPoint;
    if (effect.retarget) {
        point = TargetPosition(data, point);
        if (effect.fixRanged) {
            const Vec3 from = user.position();
            const Vec3 direction = NormalizedOrZero(point - from);
            auto& physics = user.world().GetService<Engine::Physics>();
            const Engine::RaycastHit hit = physics.Raycast(from.xy(), direction.xy(), effect.targetingRange, effect.stopLayerMask);
            // Half a unit is taken off along the aim so the point lies in front of the obstacle,
            // not on its surface. From (0, 0) aiming right, a hit at (5, 0) gives (4.5, 0). With
            // no hit and a range of 8 the point is (8, 0), even for a target at (3, 0).
            if (hit.collider)
                point = Vec3{hit.point.x, hit.point.y, 0.f} - direction * 0.5f;
            else
                point = from + direction * effect.targetingRange;
        }
        data.SetTargetPoint(point);
    }
    if (effect.aquireCameraRotation) data.SetCameraRotation();
    return point;
}

// Falls back in steps: the component's ranged target if rangedTarget is set and the player has an
// IRangedEntity, then the player's position, then the caller's point when the scene has no player.
Vec3 PlayerPoint(const Engine::Object& user, bool rangedTarget, Vec3 fallback) {
    const Engine::Object* player = Combat::ScenePlayer::Find(user.world());
    if (!player) return fallback;
    if (rangedTarget)
        if (const auto* ranged = player->GetComponent<Combat::IRangedEntity>()) return ranged->GetRangedTarget();
    return player->position();
}

float FollowTime(const AddTargetingEffect& effect) { return effect.timerToActivation * effect.zoningDuration / 100.f; }

// The point follows the target, the telegraph with it, then stays where the target was at the
// last followed frame; the telegraph counts down on where it stopped.
Engine::Routine ZoningArea(Self self, std::shared_ptr<AbilityData> data) {
    const float follow = FollowTime(*self);
    Vec3 point = TargetPosition(*data, data->targetPoint);
    // Spawning can yield nothing, so the handle is tested before each move and the following goes
    // on without a telegraph.
    Engine::ObjectHandle telegraph;
    if (self->showIndicator)
        if (Engine::Object* spawned = self->SpawnPooledIndicator(point)) telegraph = spawned;
    float elapsed = 0.f;
    while (elapsed < follow) {
        elapsed += Engine::Time::deltaTime();
        // The previous point is the fallback, so when the target is gone the point stays at its
        // last known place instead of jumping back to the start.
        point = TargetPosition(*data, point);
        if (telegraph) telegraph->SetPosition(point);
        co_await Engine::NextFrame();
    }
    data->SetTargetPoint(point);
}

// Follows as ZoningArea does but moves no telegraph; with alignToTarget it raises an event on the
// target's MotionEvents each followed frame. Without that component it ends before writing, and
// the activation keeps the point StartEffect gave it.
Engine::Routine ZoningDirection(Self self, std::shared_ptr<AbilityData> data) {
    Engine::Object* target = data->GetTarget();
    Combat::MotionEvents* motion = target ? target->GetComponent<Combat::MotionEvents>() : nullptr;
    if (!motion) {
        Engine::Log::Error("The target does not have a MotionEvents component");
        co_return;
    }
    // Kept as a handle because the target may be destroyed between frames, which would leave the
    // raw pointer dangling.
    Engine::Handle<Combat::MotionEvents> hub = motion;
    const float follow = FollowTime(*self);
    Vec3 point = TargetPosition(*data, data->targetPoint);
    float elapsed = 0.f;
    while (elapsed < follow) {
        elapsed += Engine::Time::deltaTime();
        point = TargetPosition(*data, point);
        if (self->alignToTarget && hub) hub->InvokeAlignToTargetEvent(point);
        co_await Engine::NextFrame();
    }
    // Zero or less means no limit. With the user at (0, 0) and maxDistance 5, a target at (8, 0)
    // pulls the point in to (5, 0), while one at (3, 0) leaves it alone.
    if (self->maxDistance > 0.f)
        if (const Engine::Object* user = data->GetUser()) {
            const Vec3 from = user->position();
            const Vec3 to = TargetPosition(*data, point);
            if ((to - from).Magnitude() > self->maxDistance) point = from + NormalizedOrZero(to - from) * self->maxDistance;
        }
    data->SetTargetPoint(point);
}

}  // namespace

Engine::Object* AddTargetingEffect::SpawnPooledIndicator(Vec3 point) const {
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    auto* indicator = pools ? pools->GetFromPool<Telegraphs::EnemyPooledIndicator>(poolKey, point) : nullptr;
    if (!indicator) return nullptr;
    indicator->InitialiseLocationAoeIndicator(targetingWidth, timerToActivation, indicatorMaterial);
    return &indicator->object();
}

void AddTargetingEffect::StartEffect(const std::shared_ptr<AbilityData>& data,
                                     Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    Combat::CombatEvents* hub = user ? user->GetComponent<Combat::CombatEvents>() : nullptr;
    // Completion is reported even on this failure, so a caller waiting for finished is not left
    // hanging.
    if (!hub) {
        Engine::Log::Error("The user does not have a CombatEvents component");
        if (finished) finished();
        return;
    }
    // Kinds with no point of their own keep what the targeting strategy found.
    Vec3 point = data->targetPoint;
    switch (targetingType) {
        case TargetingType::Self:
        case TargetingType::SelfAoe: point = user->position(); break;
        case TargetingType::Direction:
        case TargetingType::Cone:
        case TargetingType::LocationAoe:
        case TargetingType::DirectionSpread: point = AimedPoint(*this, *data, *user); break;
        case TargetingType::Retarget:
            point = PlayerPoint(*user, rangedTarget, point);
            hub->InvokeAbilityTargetAquiredEvent(point, true);
            break;
        case TargetingType::ZoningAoe:
            point = TargetPosition(*data, point);
            // shared_from_this needs the effect to be owned by a shared_ptr; on one that is not,
            // it throws std::bad_weak_ptr.
            Engine::Routines::Start(ZoningArea(shared_from_this(), data));
            break;
        case TargetingType::ZoningDirection:
            point = TargetPosition(*data, point);
            Engine::Routines::Start(ZoningDirection(shared_from_this(), data));
            break;
        default: break;
    }
    data->SetTargetPoint(point);
    // ZoningAoe is left out because its routine spawns the telegraph it moves; another here would
    // stay behind at the starting point. That routine uses the pool whatever isPooled says.
    if (showIndicator && targetingType != TargetingType::ZoningAoe) {
        if (isPooled) {
            SpawnPooledIndicator(point);
        } else {
            // Must be set before the event, because listeners are handed only the effect and read
            // the point from it.
            targetPosition = point;
            hub->InvokeEnemyTargetingEvent(this);
        }
    }
    if (finished) finished();
}

void AddTargetingEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "targetingType", targetingType);
    ReadMember(data, "showIndicator", showIndicator);
    ReadMember(data, "isPooled", isPooled);
    ReadMember(data, "poolKey", poolKey);
    // An absent or unreadable colour gives null, and the material already set is then kept.
    if (auto material = ReadIndicatorMaterial(data, "indicatorMaterial")) indicatorMaterial = material;
    ReadMember(data, "retarget", retarget);
    ReadMember(data, "aquireCameraRotation", aquireCameraRotation);
    ReadMember(data, "targetingRange", targetingRange);
    ReadMember(data, "targetingWidth", targetingWidth);
    ReadMember(data, "timerToActivation", timerToActivation);
    ReadMember(data, "fixRanged", fixRanged);
    stopLayerMask = Abilities::Targeting::ReadLayerMask(data, "stopLayerMask", stopLayerMask);
    ReadMember(data, "rangedTarget", rangedTarget);
    ReadMember(data, "coneAngle", coneAngle);
    ReadMember(data, "numberOfInstances", numberOfInstances);
    ReadMember(data, "stepAngleSpread", stepAngleSpread);
    ReadMember(data, "zoningDuration", zoningDuration);
    ReadMember(data, "alignToTarget", alignToTarget);
    ReadMember(data, "maxDistance", maxDistance);
}

std::shared_ptr<const Engine::Material> ReadIndicatorMaterial(const Engine::Json& data, const char* member) {
    auto it = data.find(member);
    if (it == data.end() || it->is_null()) return nullptr;
    const Engine::Json& color = it->is_object() && it->contains("color") ? (*it)["color"] : *it;
    Engine::Color c = Engine::Color::White();
    if (!Engine::ColorFromJson(color, c)) {
        Engine::Log::Error("A telegraph material ({}) is not a colour; the telegraph keeps its own.", member);
        return nullptr;
    }
    auto material = std::make_shared<Engine::Material>("Telegraph");
    material->SetColorProperty(c);
    return material;
}

}  // namespace Duskreach::Enemies
