/*
 * Sends charged rays across points at or around the target and hits what lies along them. Charge
 * spaces the rays out and starts one Ray coroutine for each; Ray telegraphs, waits, shows the
 * visual and then calls StrikeRay, which does the cast and applies the hits. Centre and direction
 * are fixed when the ray is started, so telegraph, visual and cast share one line. The coroutines
 * own a share of the effect and hold the caster by handle, as both must cope with the enemy going
 * away.
 */
#include "enemies/effects/apply_energy_ray_effect.h"

#include "abilities/ability_data.h"
#include "combat/condition_parameters.h"
#include "combat/entity_stats.h"
#include "combat/impact_effect_so.h"
#include "abilities/targeting/targeting_strategy.h"
#include "enemies/effects/add_targeting_effect.h"
#include "enemies/effects/apply_direction_projectile_effect.h"
#include "enemies/effects/area_strike.h"
#include "enemies/effects/enemy_attack_rules.h"
#include "enemies/telegraphs/enemy_pooled_indicator.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Enemies::Effects {

namespace {

using Engine::Vec3;
using Self = std::shared_ptr<const ApplyEnergyRayEffect>;

// Runs to its end once started: a charged ray strikes even if the enemy dies meanwhile.
Engine::Routine Ray(Self self, Vec3 centre, Vec3 direction, float angle, Engine::Handle<Combat::EntityStats> caster) {
    if (self->showIndicator)
        if (Engine::Component* pooled = TakePooled(self->indicatorPoolKey, centre))
            if (auto* indicator = pooled->object().GetComponent<Telegraphs::EnemyPooledIndicator>())
                indicator->InitialiseRayIndicator(direction, self->indicatorSize, self->rayChargeDuration, self->indicatorMaterial);
    // Two waits separate telegraph from hit: with a charge of 1 and effectsDelay 0.2, the visual
    // appears at 1 s and the cast runs at 1.2 s. Who is hit depends on positions at that later
    // moment.
    if (self->rayChargeDuration > 0.f) co_await Engine::WaitSeconds(self->rayChargeDuration);
    // The visual carries no damage; when the pool gives nothing, the strike below still happens.
    if (Engine::Component* ray = TakePooled(self->rayPoolKey, centre, angle)) {
        ray->object().SetLocalScale({self->raySize, self->raySize, self->raySize});
        ray->object().SetActive(true);
    }
    if (self->effectsDelay > 0.f) co_await Engine::WaitSeconds(self->effectsDelay);
    self->StrikeRay(centre, direction, caster.get());
}

Engine::Routine Charge(Self self, std::shared_ptr<Abilities::AbilityData> data) {
    Engine::ObjectHandle user = data->user;
    Engine::ObjectHandle target = data->target;
    // Tested before user is dereferenced in the loop body, and again after each wait, because the
    // enemy can die in between.
    for (int i = 0; i < self->numberOfRayInstances && UserIsLivingEnemy(user.get()); ++i) {
        const float angle = Engine::Random::Range(self->minAngle, self->maxAngle);
        const Vec3 at = target ? target->position() : data->targetPoint;
        Engine::Routines::Start(Ray(self, ScatteredPoint(at, self->sparseAroundTarget, self->distanceFromTarget),
                                    Foundation::Utils::GetDirectionVectorFromAngle(angle), angle,
                                    user->GetComponent<Combat::EntityStats>()));
        // The next ray does not wait for the previous one to strike, so rays overlap when the
        // charge is longer than the delay. With no delay they start one per frame.
        if (self->delayBetweenInstances > 0.f)
            co_await Engine::WaitSeconds(self->delayBetweenInstances);
        else
            co_await Engine::NextFrame();
    }
}

}  // namespace

int ApplyEnergyRayEffect::StrikeRay(Vec3 centre, Vec3 direction, Combat::EntityStats* caster) const {
    const float length = indicatorSize.y;
    // The cast begins half a length behind the centre so that the ray is centred on it. With
    // indicatorSize (2, 10), centre (0, 0) and direction (1, 0), a circle of radius 1 travels from
    // (-5, 0) to (5, 0). The same indicatorSize goes to the telegraph, so changing it alters both
    // what is shown and what is hit.
    const Vec3 from = centre - direction * (length / 2.f);
    // Taken from the current world rather than from the caster, which may be null by now.
    auto& physics = Engine::World::Current().GetService<Engine::Physics>();
    int struck = 0;
    for (const Engine::RaycastHit& hit : physics.CircleCastAll(from.xy(), indicatorSize.x / 2.f, direction.xy(), length, layerMask)) {
        // The layer mask alone is not enough: colliders without the ground hit box tag are skipped
        // and not counted.
        if (!hit.collider || !hit.collider->object().CompareTag(Foundation::Settings::groundHitbox)) continue;
        // Rolled inside the loop, so each collider has its own chance: one ray can apply the
        // element to one target and not to the next.
        const Combat::Element* element = RollElement(applyElement, elementType, chanceToApply);
        ApplyHit(*hit.collider, caster, doDamage ? &damageParameters : nullptr, element,
                 applyConditions ? conditions.get() : nullptr);
        if (impactEffectSO) impactEffectSO->PlayImpactVfx({hit.point.x, hit.point.y, 0.f});
        ++struck;
    }
    // Counts accepted colliders, not distinct entities.
    return struck;
}

void ApplyEnergyRayEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                       Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Routines::Start(Charge(shared_from_this(), data));
    // Completion does not wait for any charge or strike, so the ability can move on while rays are
    // still pending.
    if (finished) finished();
}

void ApplyEnergyRayEffect::PreloadPoolableObjects() {
    if (impactEffectSO && !impactEffectSO->impactVfxPoolKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impactEffectSO->impactVfxPoolKey);
    if (!rayPoolKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(rayPoolKey);
}

void ApplyEnergyRayEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "rayPoolKey", rayPoolKey);
    ReadMember(data, "raySize", raySize);
    ReadMember(data, "showIndicator", showIndicator);
    ReadMember(data, "indicatorPoolKey", indicatorPoolKey);
    if (auto m = ReadIndicatorMaterial(data, "indicatorMaterial")) indicatorMaterial = m;
    ReadVec3(data, "indicatorSize", indicatorSize);
    ReadMember(data, "numberOfRayInstances", numberOfRayInstances);
    ReadMember(data, "rayChargeDuration", rayChargeDuration);
    ReadMember(data, "delayBetweenInstances", delayBetweenInstances);
    ReadMember(data, "minAngle", minAngle);
    ReadMember(data, "maxAngle", maxAngle);
    ReadMember(data, "sparseAroundTarget", sparseAroundTarget);
    ReadMember(data, "distanceFromTarget", distanceFromTarget);
    layerMask = Abilities::Targeting::ReadLayerMask(data, "layerMask", layerMask);
    ReadMember(data, "effectsDelay", effectsDelay);
    ReadMember(data, "doDamage", doDamage);
    ReadMember(data, "damageParameters", damageParameters);
    ReadMember(data, "applyElement", applyElement);
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "chanceToApply", chanceToApply);
    ReadMember(data, "applyConditions", applyConditions);
    if (auto c = ReadConditions(data, "conditions")) conditions = c;
    // A missing or non-string entry keeps the impact effect already set.
    if (auto it = data.find("impactEffectSO"); it != data.end() && it->is_string())
        impactEffectSO = Abilities::LoadImpactEffect(it->get<std::string>());
}

}  // namespace Duskreach::Enemies::Effects
