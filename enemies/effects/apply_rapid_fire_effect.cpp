/*
 * Fires a timed series of shots through the user's own IRangedEntity. StartEffect checks that the
 * user can shoot and starts the RapidFire routine, which shares ownership of both the effect and
 * the ability data so that they last until the series ends. Each pass picks an aim, turns it by a
 * random angle, announces target, projectile, element and conditions on the combat hub, and then
 * triggers the attack. The finish callback runs after the loop, whatever ended it.
 */
#include "enemies/effects/apply_rapid_fire_effect.h"

#include "engine/core/chance.h"
#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/health.h"
#include "combat/projectile_data.h"
#include "combat/ranged_entity.h"
#include "combat/utils.h"
#include "enemies/effects/area_strike.h"
#include "enemies/effects/enemy_attack_rules.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"

#include <cmath>
#include <numbers>

namespace Duskreach::Enemies::Effects {

namespace {

using Engine::Vec3;
using Self = std::shared_ptr<const ApplyRapidFireEffect>;

// Turns x and y about the z axis, counter-clockwise for positive degrees, and leaves z alone: (1,
// 0) turned by 90 becomes (0, 1).
Vec3 RotateAboutView(Vec3 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r), v.z};
}

bool Alive(const Engine::Handle<Combat::Health>& health) { return health && !health->IsDead(); }

Engine::Routine RapidFire(Self self, std::shared_ptr<Abilities::AbilityData> data, Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    // A user without Health gives an empty handle, which Alive treats as dead: no shot is fired
    // and the finish is reported at once.
    Engine::Handle<Combat::Health> health = user ? user->GetComponent<Combat::Health>() : nullptr;
    for (int i = 0; i < self->numberOfShots && Alive(health); ++i) {
        // The user and its components are fetched again for each shot, since pointers from before
        // a wait may no longer hold.
        user = data->GetUser();
        auto* ranged = user ? user->GetComponent<Combat::IRangedEntity>() : nullptr;
        auto* hub = user ? user->GetComponent<Combat::CombatEvents>() : nullptr;
        if (!ranged || !hub) break;
        Vec3 aim = data->targetPoint;
        // Follows the target's present position only if there is a target and it is an
        // IRangedEntity; otherwise the aim stays at the data's target point.
        if (self->retarget)
            if (const Engine::Object* target = data->GetTarget())
                if (const auto* aimed = target->GetComponent<Combat::IRangedEntity>()) aim = aimed->GetRangedTarget();
        const Vec3 fire = ranged->GetFirePoint();
        // Rotating the offset from the fire point keeps the distance to the aim. A spreadAngle of
        // 10 deviates by up to 10 degrees to either side.
        const Vec3 point = fire + RotateAboutView(aim - fire, self->spreadAngle * Engine::Random::Range(-1.f, 1.f));
        data->SetTargetPoint(point);
        // PerformRangedAttack takes no arguments, so everything the shot should carry has to be
        // announced on the hub before it is called.
        hub->InvokeAbilityTargetAquiredEvent(point, false);
        hub->InvokeAddProjectileDataEvent(self->projectileData.get(), false);
        // Rolled anew for each shot. A random pick from an empty list falls back to elementType,
        // and the upper bound of Range must be exclusive for the index to stay inside the list.
        if (self->applyElement && Engine::RollPercentBelow(self->chanceToApply)) {
            const Combat::ElementType type = self->randomElement && !self->elementTypes.empty()
                                                 ? self->elementTypes[Engine::Random::Range(0, static_cast<int>(self->elementTypes.size()))]
                                                 : self->elementType;
            hub->InvokeAddElementEffectEvent(Combat::Utils::GetElement(type));
        }
        if (self->applyConditions) hub->InvokeSetConditionParametersEvent(self->conditionParameters);
        ranged->PerformRangedAttack();
        const float wait = self->IntervalAfter(i);
        // The interval can reach zero or below: starting at 0.5 with a step of -0.25, the waits
        // are 0.5, 0.25, 0 and -0.25. From the third on, the routine yields for one frame, so
        // shots never share a pass.
        if (wait > 0.f)
            co_await Engine::WaitSeconds(wait);
        else
            co_await Engine::NextFrame();
    }
    if (finished) finished();
}

}  // namespace

// Expects data to be non-null. A user that cannot shoot is logged and still reported as finished,
// so whoever waits for the callback is not left hanging.
void ApplyRapidFireEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                       Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    if (!user || !user->GetComponent<Combat::IRangedEntity>()) {
        Engine::Log::Error("IRangedEntity not found in user: {}", user ? user->name() : std::string("none"));
        if (finished) finished();
        return;
    }
    // shared_from_this requires the effect to be held by a shared_ptr already; on one created in
    // any other way it throws.
    Engine::Routines::Start(RapidFire(shared_from_this(), data, std::move(finished)));
}

void ApplyRapidFireEffect::PreloadPoolableObjects() {
    if (projectileData) projectileData->PreloadPoolableObject();
}

void ApplyRapidFireEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "numberOfShots", numberOfShots);
    ReadMember(data, "initialShotFrequency", initialShotFrequency);
    ReadMember(data, "deltaShotFrequency", deltaShotFrequency);
    ReadMember(data, "spreadAngle", spreadAngle);
    ReadMember(data, "retarget", retarget);
    if (auto it = data.find("projectileData"); it != data.end() && it->is_string())
        projectileData = Abilities::LoadProjectileData(it->get<std::string>());
    ReadMember(data, "applyElement", applyElement);
    ReadMember(data, "randomElement", randomElement);
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "elementTypes", elementTypes);
    ReadMember(data, "chanceToApply", chanceToApply);
    ReadMember(data, "applyConditions", applyConditions);
    // Replaced only when something was read, so an earlier set of conditions survives data without
    // them.
    if (auto c = ReadConditions(data, "conditionParameters")) conditionParameters = c;
}

}  // namespace Duskreach::Enemies::Effects
