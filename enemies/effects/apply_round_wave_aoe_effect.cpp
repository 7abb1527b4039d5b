/*
 * Sends rings of charged strikes out from a centre, one wave after another. StartEffect fixes the
 * centre and direction once and starts Waves on the user; Waves launches a Ring routine per wave,
 * and each Ring launches its Strikes along the points from RingPoints. Waves does not wait for a
 * Ring to end, so rings can overlap when their strikes take longer to spawn than waveSpawnDelay.
 * The finish callback is called either by StartEffect at once or by Waves after its last delay.
 */
#include "enemies/effects/apply_round_wave_aoe_effect.h"

#include "abilities/ability_data.h"
#include "combat/entity_stats.h"
#include "enemies/effects/effect_support.h"
#include "enemies/effects/strike_telegraph.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"

#include <cmath>
#include <numbers>

namespace Duskreach::Enemies::Effects {
namespace {

using Finished = Abilities::AbilityEffects::EffectFinished;
// Factor applied to the vertical offsets of a ring when strike.ellipse is set: a ring of radius 10
// then reaches only about 8.19 above and below the centre.
constexpr float kGroundTilt = 0.81915206f;

Engine::Routine Strike(Engine::Handle<Combat::EntityStats> caster, Engine::Vec3 point, const ApplyRoundWaveAoeEffect& self,
                       Engine::ObjectHandle target) {
    return ChargedStrikeAt(caster, point,
                           {self.showInstanceIndicator, self.instanceIndicatorPoolKey, self.instanceIndicatorMaterial,
                            self.instanceChargeTime},
                           self.strike, target);
}

Engine::Routine Ring(ApplyRoundWaveAoeEffect self, Engine::Handle<Combat::EntityStats> caster, Engine::Vec3 centre,
                     Engine::Vec3 direction, float radius, Engine::ObjectHandle target) {
    // The range-for keeps the returned vector alive in the coroutine frame, so iterating across
    // the waits is valid.
    for (const Engine::Vec3& point : self.RingPoints(centre, direction, radius)) {
        // Tested before every strike because the caster can die or vanish during a wait; the rest
        // of the ring is then dropped.
        if (!caster || !IsAlive(&caster->object())) co_return;
        Engine::Routines::Start(caster->object(), Strike(caster, point, self, target));
        // At least one frame passes between strikes, so a ring is never launched all at once.
        // Twelve strikes 0.1 apart take about 1.2 seconds to spawn.
        if (self.instanceSpawnDelay > 0.f)
            co_await Engine::WaitSeconds(self.instanceSpawnDelay);
        else
            co_await Engine::NextFrame();
    }
    co_await Engine::NextFrame();
}

Engine::Routine Waves(ApplyRoundWaveAoeEffect self, Engine::ObjectHandle user, Engine::Vec3 centre, Engine::Vec3 direction,
                      Engine::ObjectHandle target, Finished finished) {
    for (int w = 0; w < self.wavesCount; ++w) {
        Combat::EntityStats* stats = user ? user->GetComponent<Combat::EntityStats>() : nullptr;
        // A user that is dead or gone stops further waves, and the routine ends without calling
        // finished.
        if (!IsAlive(user.get()) || !stats) co_return;
        // With a first radius of 2 and an increment of 1.5, the waves strike at 2, 3.5 and 5.
        const float radius = self.firstWaveRadius + self.waveRadiusIncrement * static_cast<float>(w);
        // The telegraph is given waveSpawnDelay as its time, so its handle is not kept and no Hide
        // call follows. As in the multi strike effect, the instance indicator flag has to be on as
        // well.
        if (self.showWavesIndicator && self.showInstanceIndicator)
            StrikeTelegraphs::Show(user->world(), {self.waveIndicatorKey, self.wavesIndicatorMaterial, centre, radius,
                                                   self.waveSpawnDelay, self.strike.ellipse});
        Engine::Routines::Start(*user, Ring(self, stats, centre, direction, radius, target));
        // Without a delay, all waves start in the same pass. Otherwise the delay also follows the
        // last wave: three waves 1 second apart report the finish after about 3 seconds, whether
        // or not their strikes have landed.
        if (self.waveSpawnDelay > 0.f) co_await Engine::WaitSeconds(self.waveSpawnDelay);
    }
    if (finished) finished();
}

}  // namespace

std::vector<float> ApplyRoundWaveAoeEffect::RingAngles(float waveAngle, float aperture, int count) {
    std::vector<float> angles;
    // Dividing by count rather than count - 1 keeps a full circle from striking its first point
    // twice. For wave angle 90, aperture 360 and count 4, the angles are -90, 0, 90 and 180; for
    // 0, 90 and 3 they are -45, -15 and 15. A count of zero or less gives no angles.
    const float step = count >= 2 ? aperture / static_cast<float>(count) : 0.f;
    for (int i = 0; i < count; ++i) angles.push_back(waveAngle - aperture / 2.f + static_cast<float>(i) * step);
    return angles;
}

// Angles are computed in degrees and converted to radians for cos and sin. Flattening comes after
// the sine, so it alters the height of each point and not its x.
std::vector<Engine::Vec3> ApplyRoundWaveAoeEffect::RingPoints(Engine::Vec3 centre, Engine::Vec3 direction, float radius) const {
    const float waveAngle = Foundation::Utils::GetAngleFromVector(direction);
    const float k = strike.ellipse ? kGroundTilt : 1.f;
    std::vector<Engine::Vec3> points;
    for (float a : RingAngles(waveAngle, waveArcAngleAperture, instanceCount)) {
        const float rad = a * std::numbers::pi_v<float> / 180.f;
        points.push_back({centre.x + radius * std::cos(rad), centre.y + radius * k * std::sin(rad), 0.f});
    }
    return points;
}

void ApplyRoundWaveAoeEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Finished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    // Exactly one side gets the callback: Waves when the report is to come later, this method
    // otherwise, which includes the case of no user.
    const bool reportLater = !finishedOnStart && user;
    if (user) {
        Engine::Vec3 centre, direction;
        // Waves start either at the aimed point, facing the target's position at this moment (a
        // zero vector without a target), or at the user, facing the aimed point. Later movement of
        // either does not shift them.
        if (startOnTargetPosition) {
            centre = data->targetPoint;
            direction = data->target ? data->target->position() - centre : Engine::Vec3{};
        } else {
            centre = user->position();
            direction = data->targetPoint - centre;
        }
        // Flattened only after the direction was taken from it, so the direction still uses the
        // unflattened centre.
        centre.z = 0.f;
        Engine::Routines::Start(*user, Waves(*this, user, centre, direction, data->target, reportLater ? finished : Finished{}));
    }
    if (!reportLater && finished) finished();
}

void ApplyRoundWaveAoeEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "finishedOnStart", finishedOnStart);
    ReadMember(data, "startOnTargetPosition", startOnTargetPosition);
    ReadMember(data, "ellipseWaves", strike.ellipse);
    ReadMember(data, "wavesCount", wavesCount);
    ReadMember(data, "firstWaveRadius", firstWaveRadius);
    ReadMember(data, "waveRadiusIncrement", waveRadiusIncrement);
    ReadMember(data, "waveSpawnDelay", waveSpawnDelay);
    ReadMember(data, "waveArcAngleAperture", waveArcAngleAperture);
    ReadMember(data, "showWavesIndicator", showWavesIndicator);
    ReadMember(data, "waveIndicatorKey", waveIndicatorKey);
    ReadMember(data, "wavesIndicatorMaterial", wavesIndicatorMaterial);
    ReadMember(data, "instancePoolKey", strike.visualKey);
    ReadMember(data, "instanceScale", strike.visualScale);
    ReadMember(data, "instanceCount", instanceCount);
    ReadMember(data, "instanceChargeTime", instanceChargeTime);
    ReadMember(data, "instanceSpawnDelay", instanceSpawnDelay);
    ReadMember(data, "castRadius", strike.radius);
    strike.layerMask = ReadMask(data, "castLayerMask", strike.layerMask);
    ReadMember(data, "effectsDelay", strike.effectsDelay);
    ReadMember(data, "applyDamage", strike.dealsDamage);
    ReadMember(data, "damageParameters", strike.damage);
    ReadMember(data, "applyElement", strike.applyElement);
    ReadMember(data, "elementType", strike.elementType);
    ReadMember(data, "chanceToApplyElement", strike.elementChance);
    ReadMember(data, "applyConditions", strike.applyConditions);
    // Assigned unconditionally, so each read replaces the previous conditions with whatever
    // ReadConditions returns.
    strike.conditions = ReadConditions(data, "conditionParameters");
    ReadMember(data, "showInstanceIndicator", showInstanceIndicator);
    ReadMember(data, "instanceIndicatorPoolKey", instanceIndicatorPoolKey);
    ReadMember(data, "instanceIndicatorMaterial", instanceIndicatorMaterial);
    ReadMember(data, "impactSfx", strike.sound);
    strike.zone.Read(data, "damageZonePoolKey");
}

void ApplyRoundWaveAoeEffect::PreloadPoolableObjects() {
    if (!strike.visualKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(strike.visualKey);
    // A zone key counts only while hasDamageZone is set; a leftover key on an effect without a
    // zone requests nothing.
    if (strike.zone.hasDamageZone && !strike.zone.damageZoneKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(strike.zone.damageZoneKey);
}

}  // namespace Duskreach::Enemies::Effects
