/*
 * Drops a timed series of area strikes: one coroutine picks the points and shows the telegraphs,
 * and starts another for each strike so that impacts can overlap. StartEffect copies the whole
 * effect into that coroutine, so ReadFields must have run before it, and later changes do not
 * reach a running series. The user is held by handle and tested again after waits.
 */
#include "enemies/effects/apply_barrage_effect.h"

#include "abilities/ability_data.h"
#include "combat/entity_stats.h"
#include "enemies/effects/effect_support.h"
#include "enemies/effects/strike_telegraph.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Enemies::Effects {
namespace {

using Finished = Abilities::AbilityEffects::EffectFinished;

Engine::Routine Strike(Engine::Handle<Combat::EntityStats> caster, Engine::Vec3 point, float impactDelay, StrikeSettings strike,
                       Engine::ObjectHandle target) {
    if (impactDelay > 0.f) co_await Engine::WaitSeconds(impactDelay);
    // The caster can disappear during the delay; its strike is then dropped although the telegraph
    // was already shown.
    if (!caster) co_return;
    co_await StrikeAt(caster, point, std::move(strike), target);
}

Engine::Routine Barrage(ApplyBarrageEffect self, Engine::ObjectHandle user, Engine::ObjectHandle target, Finished finished) {
    if (self.initialDelay > 0.f) co_await Engine::WaitSeconds(self.initialDelay);
    if (!IsAlive(user.get())) co_return;
    // Telegraphs do not wait for impacts. With three instances, instanceCooldown 0.5 and
    // impactDelay 1, telegraphs appear 0, 0.5 and 1 s into the loop and StrikeAt begins at 1, 1.5
    // and 2 s, while the loop ends at 1.5 s, after the last cooldown. A cooldown of 0 puts all
    // telegraphs in one frame.
    for (int i = 0; i < self.numberOfInstances; ++i) {
        if (!IsAlive(user.get())) break;
        // Read anew for each strike, so the series follows a moving target and falls back to the
        // user once the target is gone. A point already telegraphed stays fixed.
        Engine::Object* centreObject = self.centerOnTarget && target ? target.get() : user.get();
        Engine::Vec3 point = centreObject->position();
        if (self.randomizeSpawnPosition) {
            // Offsets fill a square, not a circle: a radius of 2 lets x and y each span -2 to 2,
            // so a corner lies about 2.83 away. With ellipse set, y spans only about -1.57 to
            // 1.57.
            const float r = self.spawnAreaRadius;
            const float x = Engine::Random::Range(-r, r);
            float y = Engine::Random::Range(-r, r);
            if (self.strike.ellipse) y *= 0.7853982f;
            point = point + Engine::Vec3{x, y, 0.f};
        }
        point.z = 0.f;
        StrikeTelegraphs::Show(user->world(), {self.indicatorPoolKey, self.indicatorMaterial, point, self.strike.radius,
                                               self.impactDelay, true});
        Engine::Handle<Combat::EntityStats> caster = user->GetComponent<Combat::EntityStats>();
        if (caster) Engine::Routines::Start(*user, Strike(caster, point, self.impactDelay, self.strike, target));
        if (self.instanceCooldown > 0.f) co_await Engine::WaitSeconds(self.instanceCooldown);
    }
    if (finished) finished();
}

}  // namespace

void ApplyBarrageEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Finished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    // Barrage receives the callback only when the ability waits for it; otherwise it gets an empty
    // one and the last line reports at once, so the two paths cannot both call it.
    if (user)
        Engine::Routines::Start(*user, Barrage(*this, user, data->target, waitForAbilityEnd ? finished : Finished{}));
    else if (waitForAbilityEnd && finished)
        finished();
    if (!waitForAbilityEnd && finished) finished();
}

void ApplyBarrageEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "indicatorPoolKey", indicatorPoolKey);
    ReadMember(data, "indicatorMaterial", indicatorMaterial);
    ReadMember(data, "randomizeSpawnPosition", randomizeSpawnPosition);
    ReadMember(data, "waitForAbilityEnd", waitForAbilityEnd);
    ReadMember(data, "spawnAreaRadius", spawnAreaRadius);
    ReadMember(data, "centerOnTarget", centerOnTarget);
    // Several JSON keys differ from the strike fields they fill, so renaming a field must leave
    // its key alone.
    ReadMember(data, "visualEffectPoolKey", strike.visualKey);
    ReadMember(data, "visualEffectScale", strike.visualScale);
    ReadMember(data, "effectRange", strike.radius);
    ReadMember(data, "numberOfInstances", numberOfInstances);
    ReadMember(data, "initialDelay", initialDelay);
    ReadMember(data, "instanceCooldown", instanceCooldown);
    ReadMember(data, "impactDelay", impactDelay);
    ReadMember(data, "impactSoundEffect", strike.sound);
    ReadMember(data, "effectsDelay", strike.effectsDelay);
    ReadMember(data, "dealsDamage", strike.dealsDamage);
    ReadMember(data, "damageParameters", strike.damage);
    ReadMember(data, "applyElement", strike.applyElement);
    ReadMember(data, "elementType", strike.elementType);
    ReadMember(data, "chanceToApply", strike.elementChance);
    ReadMember(data, "applyConditions", strike.applyConditions);
    strike.conditions = ReadConditions(data, "conditionParameters");
    strike.layerMask = ReadMask(data, "layerMask", strike.layerMask);
    ReadMember(data, "ellipseCast", strike.ellipse);
    strike.zone.Read(data, "damageZoneKey");
}

void ApplyBarrageEffect::PreloadPoolableObjects() {
    if (!strike.visualKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(strike.visualKey);
    if (strike.zone.hasDamageZone && !strike.zone.damageZoneKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(strike.zone.damageZoneKey);
}

}  // namespace Duskreach::Enemies::Effects
