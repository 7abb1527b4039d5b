/*
 * Lays pooled damage zones from a routine that runs on the ability's user. StartEffect checks the
 * user's stats, copies the step, the target and the target point into a Spawn, and starts
 * SpawnZones with it. SpawnZones picks each position, using RingWalk for the polygon case and
 * Suitable for snapping to the room, and Spawn::At takes one zone from the pool and sets it up.
 * The finished callback is called at most once, either by StartEffect or by the routine.
 */
#include "enemies/contact/add_damage_zone_effect.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/damage_zone.h"
#include "combat/entity_stats.h"
#include "combat/reaction_effect_data.h"  // reads vectors
#include "combat/utils.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/run_controller.h"
#include "foundation/audio/sound_effect_manager.h"

#include <cmath>

namespace Duskreach::Enemies::Contact {

using Engine::Vec3;

namespace {

// A preferred cell of the current room within range; the point itself outside a room.
Vec3 Suitable(Vec3 center, float range) {
    const Foundation::RunController* run = Foundation::RunController::Current();
    if (!run || !run->GetCurrentRoom()) return center;
    return run->SuitablePositionInCurrentRoom(center, range);
}

// Everything a zone needs after StartEffect has returned. The user's stats and the target are held
// as handles because either object can go away between two delayed zones.
struct Spawn {
    AddDamageZoneEffect step;  // a copy: the routine may outlive the ability that holds the asset
    Engine::Handle<Combat::EntityStats> stats;
    Engine::ObjectHandle target;
    Vec3 targetPoint;

    void At(Vec3 p) const {
        Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
        // Once the user's stats are gone, the remaining zones of a series are skipped here, while
        // the loop in SpawnZones still runs through its count and delays.
        if (!pools || !stats) return;
        Engine::Component* pooled = pools->GetFromPool(step.prefabKey, p);
        if (!pooled) return;
        Engine::Object& o = pooled->object();
        if (step.effectScale != 1.f) o.SetLocalScale({step.effectScale, step.effectScale, step.effectScale});
        if (step.modifyVfxColorModules)
            for (Engine::ParticleSystem* particles : o.GetComponentsInChildren<Engine::ParticleSystem>(true))
                particles->main().startColor = step.vfxColor;
        auto* zone = o.GetComponent<Combat::DamageZone>();
        if (!zone) {
            Engine::Log::Error("DamageZone not found in {}", o.name());
            return;
        }
        zone->InitializeDamageZone(target.get(), step.followTarget, step.roaming, step.roamRadius, step.speed, step.duration,
                                   nullptr);
        const Combat::Element* element = Combat::Utils::GetElement(step.elementType);
        // With applyElement off the element is still passed, but at chance 0; conditions are left
        // out by passing null.
        zone->InitializeDamageZoneEffects(stats.get(), step.damageParameters, element, step.applyElement ? step.chanceToApply : 0.f,
                                          step.applyConditions && step.conditionParameters ? &*step.conditionParameters : nullptr,
                                          step.contactCooldown, step.applyDamage, Player::SkillAction::None,
                                          Player::PassiveCategory::None, Combat::ReactionType::None);
        if (step.hasFocalPointAttractor) zone->InitializeAttractionForce(step.attractionForce, step.effectScale, step.layerMask);
        if (step.spawnScaleEffect)
            zone->StartScalingEffect(step.startScale, {step.effectScale, step.effectScale, 1.f}, step.scalingDuration);
        if (step.straightLineMotion) {
            // The direction is worked out when the zone spawns, so later zones of a series aim at
            // where the target is by then. If the target is gone, the point stored at the start
            // stands in for it.
            const Engine::Object* t = target.get();
            const Vec3 toward = (t ? t->position() : targetPoint) - p;
            zone->StartMotionEffect(Abilities::Targeting::NormalizedOrZero(toward), step.motionDuration, step.motionRange,
                                    step.motionEase);
        }
        if (step.soundEffect)
            if (auto* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(&*step.soundEffect, p);
    }
};

// The step's asset outlives its routines: the effect is a designer asset held by the ability.
Engine::Routine SpawnZones(Spawn spawn, Vec3 center, Abilities::AbilityEffects::EffectFinished finished) {
    // Refers to the copy inside the by-value parameter, which lives in the coroutine's frame and
    // so stays valid across every wait.
    const AddDamageZoneEffect& step = spawn.step;
    // A single zone can skip the snapping through spawnOnPreferredPositions; a series ignores that
    // flag and passes each position through Suitable.
    if (!step.multiZone) {
        spawn.At(step.spawnOnPreferredPositions ? Suitable(center, 1.f) : center);
        if (finished) finished();
        co_return;
    }
    Vec3 position = center;
    // Holds numberOfZones + 1 points, so index i + 1 below stays in bounds on the last turn. With
    // no zones to lay, the loop is skipped and the callback runs straight away.
    const std::vector<Vec3> ring = AddDamageZoneEffect::RingWalk(center, step.numberOfZones, step.areaRadius);
    for (int i = 0; i < step.numberOfZones; ++i) {
        if (step.randomInArea) {
            // Each random zone is drawn around the fixed centre, not around the previous zone, so
            // the series cannot drift away.
            position = Suitable(center, step.areaRadius);
        } else {
            // Each step of the walk starts from where the last zone actually landed.
            const Vec3 stepOffset = ring[static_cast<std::size_t>(i) + 1] - ring[static_cast<std::size_t>(i)];
            // With 4 zones and an areaRadius of 2 from the origin, the first aims at (2, 0). If it
            // lands at (2.5, 0), the second aims at (2.5, 2), so the shifts made by snapping add
            // up along the walk.
            position = Suitable(position + stepOffset, 1.f);
        }
        spawn.At(position);
        // The wait also follows the last zone: 3 zones with a delay of 0.5 appear at about 0, 0.5
        // and 1 second, and the callback comes at about 1.5. Without a delay, the zones still come
        // one per frame.
        if (step.zoneSpawnDelay > 0.f)
            co_await Engine::WaitSeconds(step.zoneSpawnDelay);
        else
            co_await Engine::NextFrame();
    }
    if (finished) finished();
}

}  // namespace

// Returns the centre followed by count points. For count 4 and areaRadius 2 from the origin these
// are (0, 0), (2, 0), (2, 2), (0, 2) and (0, 0) again, apart from rounding: a closed polygon that
// has the centre as a corner, not as its middle. A count of 0 or less gives just the centre, and
// the division is never reached.
std::vector<Vec3> AddDamageZoneEffect::RingWalk(Vec3 center, int count, float areaRadius) {
    std::vector<Vec3> points{center};
    for (int i = 0; i < count; ++i) {
        const float a = 360.f / static_cast<float>(count) * static_cast<float>(i) * Engine::kDegToRad;
        points.push_back(points.back() + Vec3{areaRadius * std::cos(a), areaRadius * std::sin(a), 0.f});
    }
    return points;
}

void AddDamageZoneEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                      Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    Combat::EntityStats* stats = user ? user->GetComponent<Combat::EntityStats>() : nullptr;
    if (!stats) {
        Engine::Log::Error("User does not have EntityStats component.");
        if (finished) finished();
        return;
    }
    const Vec3 center = centerOnTarget ? data->targetPoint : user->position();
    Spawn spawn{*this, stats, data->target, data->targetPoint};
    // When the ability need not wait, the callback runs now and is then cleared, so the routine
    // cannot call it a second time. Otherwise it is handed over and runs after the last spawn,
    // without waiting for the zones themselves to expire.
    if (!waitForEffectEnd) {
        if (finished) finished();
        finished = nullptr;
    }
    Engine::Routines::Start(*user, SpawnZones(spawn, center, std::move(finished)));
}

void AddDamageZoneEffect::PreloadPoolableObjects() { Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(prefabKey); }

void AddDamageZoneEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "waitForEffectEnd", waitForEffectEnd);
    ReadMember(data, "multiZone", multiZone);
    ReadMember(data, "numberOfZones", numberOfZones);
    ReadMember(data, "areaRadius", areaRadius);
    ReadMember(data, "zoneSpawnDelay", zoneSpawnDelay);
    ReadMember(data, "randomInArea", randomInArea);
    ReadMember(data, "prefabKey", prefabKey);
    ReadMember(data, "followTarget", followTarget);
    ReadMember(data, "roaming", roaming);
    ReadMember(data, "roamRadius", roamRadius);
    ReadMember(data, "spawnOnPreferredPositions", spawnOnPreferredPositions);
    ReadMember(data, "centerOnTarget", centerOnTarget);
    ReadMember(data, "speed", speed);
    ReadMember(data, "duration", duration);
    ReadMember(data, "effectScale", effectScale);
    ReadMember(data, "contactCooldown", contactCooldown);
    ReadMember(data, "applyDamage", applyDamage);
    ReadMember(data, "damageParameters", damageParameters);
    ReadMember(data, "applyElement", applyElement);
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "chanceToApply", chanceToApply);
    ReadMember(data, "applyConditions", applyConditions);
    ReadMember(data, "conditionParameters", conditionParameters);
    ReadMember(data, "hasFocalPointAttractor", hasFocalPointAttractor);
    ReadMember(data, "attractionForce", attractionForce);
    layerMask = Abilities::Targeting::ReadLayerMask(data, "layerMask", layerMask);
    ReadMember(data, "straightLineMotion", straightLineMotion);
    ReadMember(data, "motionDuration", motionDuration);
    ReadMember(data, "motionRange", motionRange);
    ReadMember(data, "motionEase", motionEase);
    ReadMember(data, "modifyVfxColorModules", modifyVfxColorModules);
    if (auto it = data.find("vfxColor"); it != data.end()) Engine::ColorFromJson(*it, vfxColor);
    ReadMember(data, "spawnScaleEffect", spawnScaleEffect);
    ReadMember(data, "scalingDuration", scalingDuration);
    ReadMember(data, "startScale", startScale);
    ReadMember(data, "soundEffect", soundEffect);
}

}  // namespace Duskreach::Enemies::Contact
