/*
 * Times the end of an effect and adjusts its look. OnCreate gathers the collider and particle
 * systems once; each switch-on then starts the timed routines and mirrors the parent if needed.
 * The routines hold handles and test them after waiting, since their target may be gone by then.
 */
#include "foundation/pools/pool_object_component.h"

#include "engine/physics/collider.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Foundation {

void PoolObjectComponent::OnCreate() {
    // Pooled objects are made switched off, so inactive parts count.
    if (auto* collider = object().GetComponentInChildren<Engine::Collider>(true)) _collider = collider;
    for (Engine::ParticleSystem* p : object().GetComponentsInChildren<Engine::ParticleSystem>(true))
        _particleSystems.emplace_back(p);
}

void PoolObjectComponent::OnEnable() {
    // Bound to the object: a switch-off or destruction ends them.
    const Engine::RoutineOptions bound{.killOnDisable = true};
    if (disableTimer > 0.f && _collider) Engine::Routines::Start(*this, DisableCollider(_collider, disableTimer), bound);

    if (autoDisableVfx) {
        // Stops a countdown left from an earlier start, so that just one can end the effect.
        _fxHandle.Kill();
        // The longest system decides: durations of 0.5 and 2 seconds give a wait of 2, and no
        // systems give 0.
        float longest = 0.f;
        for (const auto& p : _particleSystems)
            if (p) longest = std::max(longest, p->main().duration);
        _fxHandle = Engine::Routines::Start(*this, EndWithParticles(Engine::ObjectHandle(object()), longest, autoDestroyVfx), bound);
    }

    if (mirrorYAxis && parentGameObject) {
        // fmod keeps the sign, so -135 becomes 225 and is mirrored, while -45 becomes 315 and is
        // not. Exactly 90 or 270 is left alone.
        float z = std::fmod(parentGameObject->rotationZ(), 360.f);
        if (z < 0.f) z += 360.f;
        if (z > 90.f && z < 270.f) {
            Engine::Vec3 scale = parentGameObject->localScale();
            // Flips the current sign, so each switch-on counts on an unmirrored scale; for a
            // pooled root, PoolManager::ResetObject restores it on every take.
            scale.y = -scale.y;
            parentGameObject->SetLocalScale(scale);
        }
    }
}

Engine::Routine PoolObjectComponent::DisableCollider(Engine::Handle<Engine::Collider> collider, float delay) {
    co_await Engine::WaitSeconds(delay);
    if (collider) collider->SetEnabled(false);
}

Engine::Routine PoolObjectComponent::EndWithParticles(Engine::ObjectHandle object, float duration, bool destroy) {
    co_await Engine::WaitSeconds(duration);
    if (!object) co_return;
    if (destroy)
        object->world().Destroy(*object);
    else
        object->SetActive(false);
}

// Falls back to this object when no parent is set.
void PoolObjectComponent::AutoDisable() {
    if (parentGameObject)
        parentGameObject->SetActive(false);
    else
        object().SetActive(false);
}

void PoolObjectComponent::ChangeVfxStartColor(Engine::Color color) {
    for (const auto& p : _particleSystems)
        if (p) p->main().startColor = Engine::MinMaxGradient(color);
}

void PoolObjectComponent::RotateTransformOnZ(float zRotMin, float zRotMax) {
    for (const auto& node : transforms)
        if (node) node->SetLocalRotationZ(Engine::Random::Range(zRotMin, zRotMax));
}

}  // namespace Duskreach::Foundation
