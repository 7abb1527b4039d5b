/*
 * Fires a series of pooled shots from one routine, each turned by its own angle from a single aim.
 * Sweep side, aim and element are settled before the loop, while the spawn point is taken afresh
 * for each shot, so a user that moves between delayed shots carries the fan along without changing
 * its aim. The routine shares ownership of the effect and its data, so the effect must already be
 * held by a shared_ptr when it starts.
 */
#include "enemies/effects/add_projectile_spread_effect.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/condition_parameters.h"
#include "combat/fireable.h"
#include "combat/projectile_data.h"
#include "combat/ranged_entity.h"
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
using Self = std::shared_ptr<const AddProjectileSpreadEffect>;

// Turns v about the z axis, counter-clockwise for positive degrees: (1, 0) by 90 becomes (0, 1). z
// is kept.
Vec3 RotateAboutView(Vec3 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r), v.z};
}

Engine::Routine Volley(Self self, std::shared_ptr<Abilities::AbilityData> data, Abilities::AbilityEffects::EffectFinished finished) {
    bool clockwise = false;
    if (self->randomizeDirection) clockwise = Engine::Random::Range(0, 2) == 0;
    Engine::Object* user = data->GetUser();
    if (user && self->projectileData) {
        const auto* ranged = user->GetComponent<Combat::IRangedEntity>();
        const Vec3 origin = ranged ? ranged->GetFirePoint() : user->position();
        Vec3 direction = Abilities::Targeting::NormalizedOrZero(data->targetPoint - origin);
        // Scaling y shortens the vector, so it is normalized again; the spawn offsets below rely
        // on a length of 1.
        if (data->UseCameraRotation()) direction = Abilities::Targeting::NormalizedOrZero({direction.x, direction.y * 0.707f, direction.z});
        // Without an element type the roll is skipped and the shots carry a null element.
        const Combat::Element* element =
            self->elementType == Combat::ElementType::None ? nullptr : RollElement(true, self->elementType, self->chanceToApply);
        Engine::ObjectHandle userHandle = *user;
        // The user can vanish during a delay, so the handle is tested before each shot and the raw
        // pointer is taken from it anew.
        for (int i = 0; i < self->numberOfProjectiles && userHandle; ++i) {
            user = userHandle.get();
            const Vec3 rotated = RotateAboutView(direction, self->ShotAngle(i, clockwise));
            const auto* shooter = user->GetComponent<Combat::IRangedEntity>();
            // From the fire point a shot is pushed out by the direction itself, not by
            // offsetDistance. A user without a ranged component uses the second form whatever the
            // flag says.
            const Vec3 spawn = self->fromFirePoint && shooter ? shooter->GetFirePoint() + rotated
                                                              : user->position() + self->offSetPosition + rotated * self->offsetDistance;
            Engine::Component* pooled = TakePooled(self->projectileData->GetKey(), spawn);
            // If the pool gives nothing, or an object that cannot be fired, this shot is skipped,
            // but its delay still passes.
            if (auto* shot = pooled ? pooled->object().GetComponent<Abilities::IFireable>() : nullptr)
                shot->InitialiseProjectile(self->projectileData.get(), user, data->GetTarget(), rotated, self->conditionParameters,
                                           Player::SkillAction::None, Player::PassiveCategory::None, element);
            if (self->shootDelay) co_await Engine::WaitSeconds(self->delayBetweenShots);
        }
    }
    if (finished) finished();
}

}  // namespace

// Centres the fan on the aim. Three shots 10 degrees apart go -10, 0, 10, or 10, 0, -10 when
// clockwise. An even count has no shot on the aim itself: four give -15, -5, 5, 15.
float AddProjectileSpreadEffect::ShotAngle(int shot, bool clockwise) const {
    const float start = stepAngleSpread * static_cast<float>(numberOfProjectiles - 1) * (clockwise ? 0.5f : -0.5f);
    const float step = stepAngleSpread * static_cast<float>(shot);
    return clockwise ? start - step : start + step;
}

void AddProjectileSpreadEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                            Abilities::AbilityEffects::EffectFinished finished) {
    // The callback is emptied after the call, so the routine cannot complete the step a second
    // time.
    if (finishOnStart) {
        if (finished) finished();
        finished = nullptr;
    }
    // The routine is started without an owning object, so the handle test in its loop is what ends
    // the volley once the user is gone.
    Engine::Routines::Start(Volley(shared_from_this(), data, std::move(finished)));
}

void AddProjectileSpreadEffect::PreloadPoolableObjects() {
    if (projectileData) projectileData->PreloadPoolableObject();
}

void AddProjectileSpreadEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "finishOnStart", finishOnStart);
    if (auto it = data.find("projectileData"); it != data.end() && it->is_string())
        projectileData = Abilities::LoadProjectileData(it->get<std::string>());
    ReadMember(data, "numberOfProjectiles", numberOfProjectiles);
    ReadMember(data, "stepAngleSpread", stepAngleSpread);
    ReadMember(data, "fromFirePoint", fromFirePoint);
    ReadMember(data, "offsetDistance", offsetDistance);
    ReadVec3(data, "offSetPosition", offSetPosition);
    ReadMember(data, "shootDelay", shootDelay);
    ReadMember(data, "delayBetweenShots", delayBetweenShots);
    ReadMember(data, "randomizeDirection", randomizeDirection);
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "chanceToApply", chanceToApply);
    // A null result keeps the conditions already set.
    if (auto c = ReadConditions(data, "conditionParameters")) conditionParameters = c;
}

}  // namespace Duskreach::Enemies::Effects
