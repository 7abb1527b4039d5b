/*
 * Scatters charged strikes around the aimed point and starts them one by one on the user.
 * StartEffect copies the effect into the Multi routine, which draws its points, optionally shows
 * one telegraph for the whole area, launches a Strike per point and then waits for them all. The
 * finish callback is called in one place only: by StartEffect at once, or by Multi after its
 * launch loop, depending on waitForAbilityEnd.
 */
#include "enemies/effects/apply_multi_aoe_effect.h"

#include "abilities/ability_data.h"
#include "combat/entity_stats.h"
#include "enemies/effects/effect_support.h"
#include "enemies/effects/strike_telegraph.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"

#include <algorithm>
#include <vector>

namespace Duskreach::Enemies::Effects {
namespace {

using Finished = Abilities::AbilityEffects::EffectFinished;

// Not a coroutine itself: it reads self while building the arguments and hands back the routine
// made by ChargedStrikeAt, which the caller has to start.
Engine::Routine Strike(Engine::Handle<Combat::EntityStats> caster, Engine::Vec3 point, const ApplyMultiAoeEffect& self,
                       Engine::ObjectHandle target) {
    return ChargedStrikeAt(caster, point,
                           {self.showInstanceIndicator, self.instanceIndicatorPoolKey, self.instanceIndicatorMaterial,
                            self.instanceChargeTime},
                           self.strike, target);
}

Engine::Routine Multi(ApplyMultiAoeEffect self, Engine::ObjectHandle user, Engine::Vec3 centre, Engine::ObjectHandle target,
                      Finished finished) {
    const std::vector<Engine::Vec3> points = self.DrawPoints(centre);
    Engine::ObjectHandle outer;
    // Both flags are needed, so turning off the instance indicators hides the area telegraph too.
    // Otherwise outer stays an empty handle.
    if (self.showOuterRangeIndicator && self.showInstanceIndicator)
        outer = StrikeTelegraphs::Show(user->world(), {self.outerIndicatorPoolKey, self.outerRangeIndicatorMaterial, centre,
                                                       self.outerRange, 0.f, self.strike.ellipse});
    std::vector<Engine::RoutineHandle> strikes;
    strikes.reserve(points.size());
    bool completed = true;
    for (const Engine::Vec3& point : points) {
        // Looked up again for each strike because the user may have died or vanished during the
        // delay. In that case no more strikes start and the finish is not reported, but those
        // already launched are still awaited below.
        Combat::EntityStats* stats = user ? user->GetComponent<Combat::EntityStats>() : nullptr;
        if (!IsAlive(user.get()) || !stats) {
            completed = false;
            break;
        }
        strikes.push_back(Engine::Routines::Start(*user, Strike(stats, point, self, target)));
        // With no delay, the whole set starts in one pass without yielding.
        if (self.delayBetweenInstances > 0.f) co_await Engine::WaitSeconds(self.delayBetweenInstances);
    }
    // Reported once the launches are over, not when the strikes land: five instances 0.2 apart
    // report after about 1 second, even if the charge time is longer. The delay after the last
    // strike is included.
    if (completed && finished) finished();
    // The area telegraph has no timer of its own: it goes when the last strike has landed.
    for (const Engine::RoutineHandle& strike : strikes) {
        const bool ended = co_await strike;
        (void)ended;
    }
    StrikeTelegraphs::Hide(outer);
}

}  // namespace

std::vector<Engine::Vec3> ApplyMultiAoeEffect::DrawPoints(Engine::Vec3 centre) const {
    std::vector<Engine::Vec3> points;
    // A negative count is raised to 0 first; cast directly to size_t it would become a huge number
    // and reserve would throw. The loop then adds nothing and the result is empty.
    points.reserve(static_cast<std::size_t>(std::max(numberOfInstances, 0)));
    for (int i = 0; i < numberOfInstances; ++i) {
        const float x = Engine::Random::Range(-outerRange, outerRange);
        float y = Engine::Random::Range(-outerRange, outerRange);
        // Flattens only the vertical spread: with outerRange 4, x stays within 4 of the centre and
        // y within about 3.14.
        if (strike.ellipse) y *= 0.7853982f;
        points.push_back({centre.x + x, centre.y + y, 0.f});
    }
    return points;
}

void ApplyMultiAoeEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Finished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    // Decides who owns the callback. Without a user no routine runs, so the finish has to be
    // reported here even when waitForAbilityEnd is set.
    const bool reportLater = waitForAbilityEnd && user;
    if (user) Engine::Routines::Start(*user, Multi(*this, user, data->targetPoint, data->target, reportLater ? finished : Finished{}));
    if (!reportLater && finished) finished();
}

// Many values go straight into strike under different key names. The round wave effect fills the
// same settings from other keys, such as castLayerMask, applyDamage and chanceToApplyElement, so
// data blocks cannot be swapped between the two.
void ApplyMultiAoeEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "waitForAbilityEnd", waitForAbilityEnd);
    ReadMember(data, "outerRange", outerRange);
    ReadMember(data, "ellipseCast", strike.ellipse);
    ReadMember(data, "showOuterRangeIndicator", showOuterRangeIndicator);
    ReadMember(data, "outerIndicatorPoolKey", outerIndicatorPoolKey);
    ReadMember(data, "outerRangeIndicatorMaterial", outerRangeIndicatorMaterial);
    ReadMember(data, "instancePoolKey", strike.visualKey);
    ReadMember(data, "instanceScale", strike.visualScale);
    ReadMember(data, "numberOfInstances", numberOfInstances);
    ReadMember(data, "instanceChargeTime", instanceChargeTime);
    ReadMember(data, "delayBetweenInstances", delayBetweenInstances);
    ReadMember(data, "castRadius", strike.radius);
    strike.layerMask = ReadMask(data, "layerMask", strike.layerMask);
    ReadMember(data, "showInstanceIndicator", showInstanceIndicator);
    ReadMember(data, "instanceIndicatorPoolKey", instanceIndicatorPoolKey);
    ReadMember(data, "instanceIndicatorMaterial", instanceIndicatorMaterial);
    ReadMember(data, "effectsDelay", strike.effectsDelay);
    ReadMember(data, "dealDamage", strike.dealsDamage);
    ReadMember(data, "damageParameters", strike.damage);
    ReadMember(data, "applyElement", strike.applyElement);
    ReadMember(data, "elementType", strike.elementType);
    ReadMember(data, "elementApplicationChance", strike.elementChance);
    ReadMember(data, "applyConditions", strike.applyConditions);
    strike.conditions = ReadConditions(data, "conditionParameters");
    ReadMember(data, "impactSfx", strike.sound);
    strike.zone.Read(data, "damageZonePoolKey");
}

void ApplyMultiAoeEffect::PreloadPoolableObjects() {
    if (!strike.visualKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(strike.visualKey);
    // The key alone decides here; the hasDamageZone flag is not consulted, unlike in the round
    // wave effect.
    if (!strike.zone.damageZoneKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(strike.zone.damageZoneKey);
}

}  // namespace Duskreach::Enemies::Effects
