/*
 * Fires a volley of pooled projectiles through points at or around the target. Volley decides
 * when, where and in which direction each shot goes, and hands it to its own Shot coroutine, which
 * telegraphs, waits out the charge and launches. Both hold the effect through a shared pointer, so
 * it outlives the ability step that started it. User and target are kept as handles, because
 * either can vanish during a wait.
 */
#include "enemies/effects/apply_direction_projectile_effect.h"

#include "abilities/ability_data.h"
#include "combat/condition_parameters.h"
#include "combat/fireable.h"
#include "combat/projectile_data.h"
#include "enemies/effects/add_targeting_effect.h"
#include "enemies/effects/area_strike.h"
#include "enemies/effects/enemy_attack_rules.h"
#include "enemies/telegraphs/enemy_pooled_indicator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/utils.h"

#include <cmath>
#include <numbers>

namespace Duskreach::Enemies::Effects {

namespace {

using Engine::Vec3;
using Self = std::shared_ptr<const ApplyDirectionProjectileEffect>;

// Runs to its end once started: the shot that was telegraphed leaves even if the enemy dies.
Engine::Routine Shot(Self self, Vec3 point, Vec3 direction, Engine::ObjectHandle user, Engine::ObjectHandle target) {
    // The telegraph is optional at each step: an empty pool result or a missing indicator
    // component leaves the shot itself unaffected.
    if (self->showIndicator)
        if (Engine::Component* pooled = TakePooled(self->indicatorPoolKey, point))
            if (auto* indicator = pooled->object().GetComponent<Telegraphs::EnemyPooledIndicator>())
                indicator->InitialiseRayIndicator(direction, self->indicatorSize, self->projectileChargeDuration,
                                                  self->indicatorMaterial);
    if (self->projectileChargeDuration > 0.f) co_await Engine::WaitSeconds(self->projectileChargeDuration);
    if (!self->projectile) co_return;
    // Rolled once per shot, after the charge, so one launch carries one element result whatever it
    // later hits.
    const Combat::Element* element = RollElement(self->applyElement, self->elementType, self->chanceToApply);
    // Starting half the range back puts the crossing point in the middle of the path. With range
    // 10, point (3, 0) and direction (1, 0), the projectile starts at (-2, 0) and reaches the
    // point after 5 units.
    const Vec3 from = point - direction * (self->projectile->GetRange() / 2.f);
    Engine::Component* pooled = TakePooled(self->projectile->GetKey(), from);
    Abilities::IFireable* shot = pooled ? pooled->object().GetComponent<Abilities::IFireable>() : nullptr;
    if (!shot) co_return;
    shot->InitialiseProjectile(self->projectile.get(), user.get(), target.get(), direction,
                               self->applyConditions ? self->conditions : nullptr, Player::SkillAction::None,
                               Player::PassiveCategory::None, element);
}

Engine::Routine Volley(Self self, std::shared_ptr<Abilities::AbilityData> data, Abilities::AbilityEffects::EffectFinished finished) {
    Engine::ObjectHandle user = data->user;
    Engine::ObjectHandle target = data->target;
    // The living check comes before each new shot only. When it fails the loop ends early, and the
    // completion call below still runs.
    for (int i = 0; i < self->numberOfInstances && UserIsLivingEnemy(user.get()); ++i) {
        const float angle = Engine::Random::Range(self->minAngle, self->maxAngle);
        const Vec3 direction = Foundation::Utils::GetDirectionVectorFromAngle(angle);
        // The target's position is taken when the shot is telegraphed, not when it leaves, so a
        // target that moves during the charge can step off the line. Without a target the
        // ability's stored point is used.
        const Vec3 at = target ? target->position() : data->targetPoint;
        Engine::Routines::Start(Shot(self, ScatteredPoint(at, self->sparseAroundTarget, self->distanceFromTarget), direction,
                                     user, target));
        // This wait also follows the last shot, and charge time is not part of it. With three
        // shots, a delay of 0.25 and a charge of 1, completion comes at 0.75 s while launches
        // happen at 1, 1.25 and 1.5 s. Without a delay, shots are still spread one per frame.
        if (self->delayBetweenInstances > 0.f)
            co_await Engine::WaitSeconds(self->delayBetweenInstances);
        else
            co_await Engine::NextFrame();
    }
    if (self->waitForAbilityEnd && finished) finished();
}

}  // namespace

Vec3 ScatteredPoint(Vec3 target, bool sparse, float distance) {
    if (!sparse) return target;
    // The result lies on the rim of a circle, not inside it: distance 4 and an angle of a quarter
    // turn give the target plus (0, 4, 0). The target's z is kept.
    const float theta = Engine::Random::Range(0.f, 2.f * std::numbers::pi_v<float>);
    return target + Vec3{std::cos(theta), std::sin(theta), 0.f} * distance;
}

void ApplyDirectionProjectileEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                                 Abilities::AbilityEffects::EffectFinished finished) {
    if (!waitForAbilityEnd) {
        if (finished) finished();
        // Cleared after the early call so that the volley cannot report a second time.
        finished = nullptr;
    }
    // shared_from_this needs the effect to be owned by a shared_ptr already; on a stack object it
    // throws.
    Engine::Routines::Start(Volley(shared_from_this(), data, std::move(finished)));
}

void ApplyDirectionProjectileEffect::PreloadPoolableObjects() {
    if (projectile) projectile->PreloadPoolableObject();
}

void ApplyDirectionProjectileEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    if (auto it = data.find("projectile"); it != data.end() && it->is_string())
        projectile = Abilities::LoadProjectileData(it->get<std::string>());
    ReadMember(data, "applyElement", applyElement);
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "chanceToApply", chanceToApply);
    ReadMember(data, "applyConditions", applyConditions);
    // An absent or unreadable set leaves the current conditions in place, as with the projectile
    // and the material.
    if (auto c = ReadConditions(data, "conditions")) conditions = c;
    ReadMember(data, "numberOfInstances", numberOfInstances);
    ReadMember(data, "projectileChargeDuration", projectileChargeDuration);
    ReadMember(data, "delayBetweenInstances", delayBetweenInstances);
    ReadMember(data, "minAngle", minAngle);
    ReadMember(data, "maxAngle", maxAngle);
    ReadMember(data, "sparseAroundTarget", sparseAroundTarget);
    ReadMember(data, "distanceFromTarget", distanceFromTarget);
    ReadMember(data, "waitForAbilityEnd", waitForAbilityEnd);
    ReadMember(data, "showIndicator", showIndicator);
    ReadMember(data, "indicatorPoolKey", indicatorPoolKey);
    if (auto m = ReadIndicatorMaterial(data, "indicatorMaterial")) indicatorMaterial = m;
    ReadVec3(data, "indicatorSize", indicatorSize);
}

}  // namespace Duskreach::Enemies::Effects
