/*
 * Flies a shot by elapsed time along a straight line from start_ to end_ and adds height to y, in
 * place of the base's speed and range stepping. InitialiseProjectile lets the base set up look,
 * collider and damage, then fixes the landing point, takes a shadow and makes the first step; Tick
 * makes the later ones through StepFlight. A flight ends in Land when its time is up, in
 * OnTriggerEnter on a hit, or in OnDisable. They share flying_, which each clears so that no
 * further step or contact counts.
 */
#include "abilities/projectiles/ballistic_projectile.h"

#include "abilities/ability_data.h"
#include "abilities/ability_effect.h"
#include "abilities/ability_factory.h"
#include "abilities/projectiles/shot_contact.h"
#include "combat/health.h"
#include "combat/projectile_data.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/pools/pool_object_component.h"
#include "foundation/shared/settings.h"

#include <algorithm>

namespace Duskreach::Abilities::Projectiles {

namespace {

constexpr std::string_view kGroundHitboxTag = "GroundHitbox";
constexpr std::string_view kDamageColliderTag = "DamageCollider";
// The hitbox opens for the last quarter of the flight.
constexpr float kHitWindowStart = 0.75f;

// Blends x and y and puts z at 0. It does not clamp t, so the callers keep it within 0 to 1.
Engine::Vec3 FlatLerp(Engine::Vec3 a, Engine::Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0.f};
}

// The zone effect of the kind, read from its asset on first use.
AbilityEffects::AbilityEffect* ZoneEffect(const ProjectileData& data) {
    // The loaded effect is kept in the kind's data, so later landings of that kind share one
    // instance. A failed lookup is not remembered: the next landing tries, and logs, again.
    if (!data.damageZoneEffect && !data.damageZoneEffectAddress.empty()) {
        if (!Engine::Assets::Exists(data.damageZoneEffectAddress)) {
            Engine::Log::Error("No zone effect at {}", data.damageZoneEffectAddress);
        } else if (auto asset = Engine::Assets::Load(data.damageZoneEffectAddress).As<AbilityEffectAsset>()) {
            data.damageZoneEffect = asset->effect;
        }
    }
    return data.damageZoneEffect.get();
}

}  // namespace

void BallisticProjectile::InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner,
                                               Engine::Object* target, Engine::Vec3 movingDirection,
                                               const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                                               Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                                               const Combat::Element* element) {
    // Has to come first: it stores projectileData_, which StepFlight reads, and sets the collider
    // that is adjusted below.
    BaseProjectile::InitialiseProjectile(projectileData, owner, target, movingDirection, conditionParameters, skillAction,
                                         passiveCategory, element);
    const ProjectileData& data = *projectileData;
    target_ = target;
    movingDirection_ = movingDirection;

    start_ = object().position();
    // Without a target there is nothing to measure the throw to: it goes the kind's reach.
    float distance = data.GetRange();
    if (target) {
        const Engine::Vec3 to = target->position();
        distance = Engine::Vec2{to.x - start_.x, to.y - start_.y}.Magnitude();
    }
    // A minimum of 0 or less sets no floor. With a minimum of 3, a target 2 away is overshot by 1.
    if (data.minBallisticTravelDistance > 0.f && distance < data.minBallisticTravelDistance)
        distance = data.minBallisticTravelDistance;
    // The target gives only the length; the heading is movingDirection, which must have length 1
    // for the distance to be true. From (1, 2) with direction (1, 0) and distance 5 the shot lands
    // at (6, 2).
    end_ = start_ + movingDirection * distance;

    // A shot launched again while its last shadow is still out would otherwise drop the handle and
    // leave that shadow on screen.
    if (Foundation::PoolObjectComponent* old = shadow()) old->object().SetActive(false);
    shadowInstance_ = nullptr;
    shadowMoving_ = false;
    if (!data.projectileShadow.empty())
        if (Foundation::PoolManager* pools = Foundation::PoolManager::Instance())
            if (auto* shade = pools->GetFromPool<Foundation::PoolObjectComponent>(
                    data.projectileShadow, start_ + Engine::Vec3{0.f, -data.shadowOffset, 0.f})) {
                shade->object().SetActive(true);
                shadowStart_ = shade->object().position();
                shade->object().SetLocalScale(data.shadowScale);
                shadowInstance_ = shade;
                shadowElapsed_ = 0.f;
                shadowMoving_ = true;
            }

    // Comes after the base call, whose SetCollider switches the capsule on for capsule kinds; in
    // the other order it would be open from the launch.
    if (!data.canDamageOnTrajectory)
        if (Engine::CapsuleCollider* capsule = capsuleCollider.get()) capsule->SetEnabled(false);
    elapsed_ = 0.f;
    flying_ = true;
    launchFrame_ = Engine::Time::frameCount();
    // The flight's first step belongs to the launch.
    StepFlight(Engine::Time::deltaTime());
}

Foundation::PoolObjectComponent* BallisticProjectile::shadow() const {
    // The cast holds because InitialiseProjectile stores nothing but a PoolObjectComponent in this
    // handle. Null means that no shadow was taken or that it is gone.
    return static_cast<Foundation::PoolObjectComponent*>(shadowInstance_.get());
}

void BallisticProjectile::Tick() {
    // Without the frame test, a Tick in the launch frame would add the same delta time a second
    // time.
    if (!flying_ || Engine::Time::frameCount() == launchFrame_) return;
    StepFlight(Engine::Time::deltaTime());
}

void BallisticProjectile::StepFlight(float dt) {
    const ProjectileData& data = *projectileData_;
    const float duration = data.ballisticDuration;
    if (shadowMoving_) {
        Foundation::PoolObjectComponent* shade = shadow();
        if (!shade || shadowElapsed_ >= duration) {
            shadowMoving_ = false;
        } else {
            shadowElapsed_ += dt;
            const float t = duration > 0.f ? std::clamp(shadowElapsed_ / duration, 0.f, 1.f) : 1.f;
            shade->object().SetPosition(FlatLerp(shadowStart_, end_, t));
        }
    }
    // Tested before time is added, so the step that reaches the end still places the shot there
    // and the next one lands it. With a duration of 1 and steps of 0.4, elapsed_ goes 0.4, 0.8,
    // 1.2, and the fourth step lands.
    if (elapsed_ >= duration) {
        Land();
        return;
    }
    elapsed_ += dt;
    const float t = duration > 0.f ? elapsed_ / duration : 1.f;
    // The curve's result is held to 0 to 1 and scales the peak: a peak of 2 and a curve value of
    // 0.5 lift the shot by 1. Land uses the object's position, so the shot comes down on end_ only
    // if the curve is back at 0 at the end.
    const float lift = data.ballisticPeakHeightY * std::clamp(data.ballisticAnimCurve.Evaluate(t), 0.f, 1.f);
    Engine::Vec3 at = FlatLerp(start_, end_, std::clamp(t, 0.f, 1.f));
    at.y += lift;
    object().SetPosition(at);
    // With a duration of 2 the capsule opens once 1.5 has passed.
    if (elapsed_ >= kHitWindowStart * duration)
        if (Engine::CapsuleCollider* capsule = capsuleCollider.get()) capsule->SetEnabled(true);
}

void BallisticProjectile::Land() {
    flying_ = false;
    // Position, owner and target are read before DisableProjectile, which destroys the object or
    // switches it off.
    const Engine::Vec3 landing = object().position();
    const ProjectileData& data = *projectileData_;
    Engine::Object* owner = owner_.get();
    Engine::Object* target = target_.get();
    PlayImpactEffect(landing);
    DisableProjectile();
    if (!data.damageZoneOnImpact) return;
    AbilityEffects::AbilityEffect* zone = ZoneEffect(data);
    if (!zone) return;
    // The zone gets a context of its own at the landing position, and an empty callback since
    // nothing waits for it to finish.
    auto context = MakeAbilityData(owner, landing);
    context->SetTarget(target);
    zone->StartEffect(context, {});
}

void BallisticProjectile::OnTriggerEnter(Engine::Collider& other) {
    // A shot that has already hit or landed ignores further contacts, so two colliders touched
    // together give one impact.
    if (!projectileData_ || !flying_) return;
    if (other.CompareTag(kGroundHitboxTag) || other.CompareTag(kDamageColliderTag) || ShotPassesOver(other)) return;
    // Kinds that survive contact show nothing here and fly on to their landing.
    if (!projectileData_->DestroyOnImpact()) return;
    flying_ = false;
    // On a body the hit shows on the body; a wall or prop is one collider for a whole room,
    // whose object sits at the room's corner, so the shot breaks where it is.
    Engine::Object& struck = other.object();
    const bool body = struck.GetComponentInParent<Combat::Health>() != nullptr;
    PlayImpactEffect(body ? struck.position() : object().position());
    DisableProjectile();
}

void BallisticProjectile::OnDisable() {
    flying_ = false;
    shadowMoving_ = false;
    if (Foundation::PoolObjectComponent* shade = shadow()) shade->object().SetActive(false);
    shadowInstance_ = nullptr;
}

}  // namespace Duskreach::Abilities::Projectiles
