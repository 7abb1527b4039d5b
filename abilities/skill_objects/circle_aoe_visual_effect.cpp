/*
 * Runs a pooled damaging area from the moment a skill sets it up until it turns itself off. Setup
 * loads the damage source, applies the facing, activates the object and starts the hit window;
 * each tick then advances the window and turns the change it reports into opening the collider,
 * closing it or deactivating the object. A missing damage source or collider is skipped.
 */
#include "abilities/skill_objects/circle_aoe_visual_effect.h"

#include "abilities/utils.h"
#include "combat/damage_skill_data.h"
#include "combat/damage_source.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/shape_colliders.h"

namespace Duskreach::Abilities::SkillObjects {

namespace {
// Compared with a squared length, so facings shorter than 0.00001 leave the rotation as it was.
constexpr float kZeroFacing = 1e-10f;
}  // namespace

void CircleAoeVisualEffect::OnCreate() {
    damageSource_ = object().GetComponent<Combat::DamageSource>();
    collider_ = object().GetComponent<Engine::PolygonCollider>();
}

void CircleAoeVisualEffect::OnStart() {
    if (Engine::PolygonCollider* collider = collider_.get()) collider->SetEnabled(false);
}

Engine::Object* CircleAoeVisualEffect::GetGameObject() { return &object(); }

bool CircleAoeVisualEffect::colliderOpen() const {
    const Engine::PolygonCollider* collider = collider_.get();
    return collider && collider->enabled();
}

void CircleAoeVisualEffect::InitializeDamageSkill(Combat::EntityStats* applier, const DamageSkillData& skillData,
                                                  Engine::Vec3 facingDirection) {
    if (Combat::DamageSource* source = damageSource_.get()) {
        source->ResetDamageEffects();
        Utils::SetDamageSource(*source, applier, skillData);
    }
    // The tilt of the view is drawn, not simulated: only the facing turns the object.
    if (facingDirection.x * facingDirection.x + facingDirection.y * facingDirection.y + facingDirection.z * facingDirection.z >=
        kZeroFacing)
        object().SetRotationZ(Utils::GetAngleFromVector(facingDirection));
    object().SetActive(true);
    // A reused object may still have its hitbox open; the window reports changes only, so the
    // collider must start closed.
    if (Engine::PolygonCollider* collider = collider_.get()) collider->SetEnabled(false);
    window_.Start(skillData);
}

// With no delay and no collision time the hitbox still opens on one tick and closes on the next.
void CircleAoeVisualEffect::Tick() {
    switch (window_.Advance(Engine::Time::deltaTime())) {
        case HitWindow::Change::Opened:
            if (Engine::PolygonCollider* collider = collider_.get()) collider->SetEnabled(true);
            break;
        case HitWindow::Change::Closed:
            if (Engine::PolygonCollider* collider = collider_.get()) collider->SetEnabled(false);
            break;
        case HitWindow::Change::Ended: object().SetActive(false); break;
        case HitWindow::Change::None: break;
    }
}

}  // namespace Duskreach::Abilities::SkillObjects
