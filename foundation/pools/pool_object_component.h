#pragma once
// Carried by pooled effects: switches the effect's collider off a while after it is switched
// on, switches the effect off (or destroys it) once its particles have run their course, and
// mirrors its parent when that points to the left.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"

#include <vector>

namespace Duskreach::Engine {
class Collider;
class ParticleSystem;
}  // namespace Duskreach::Engine

namespace Duskreach::Foundation {

class PoolObjectComponent : public Engine::Component {
public:
    // Above 0: the collider goes off this many seconds of game time after the switch-on.
    float disableTimer = 0.f;
    // The effect's root; switched off instead of this object, and mirrored, when set.
    Engine::ObjectHandle parentGameObject;
    // The nodes RotateTransformOnZ turns.
    std::vector<Engine::ObjectHandle> transforms;
    bool autoDisableVfx = false;
    bool autoDestroyVfx = false;  // only with autoDisableVfx
    bool mirrorYAxis = false;

    void AutoDisable();
    void ChangeVfxStartColor(Engine::Color color);
    // A fresh z angle in [zRotMin, zRotMax] degrees for each node.
    void RotateTransformOnZ(float zRotMin, float zRotMax);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    static Engine::Routine DisableCollider(Engine::Handle<Engine::Collider> collider, float delay);
    static Engine::Routine EndWithParticles(Engine::ObjectHandle object, float duration, bool destroy);

    Engine::Handle<Engine::Collider> _collider;
    Engine::RoutineHandle _fxHandle;
    std::vector<Engine::Handle<Engine::ParticleSystem>> _particleSystems;
};

}  // namespace Duskreach::Foundation
