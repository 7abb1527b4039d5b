// The scene-object operations of Utils: camera bounds, particle colours and spins.
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/tweens.h"
#include "foundation/utils.h"

#include <cmath>

namespace Duskreach::Foundation {

// Takes the view's two opposite corners and cuts each coordinate towards zero, not down: a corner
// at (-4.7, 2.3) becomes cell (-4, 2).
void Utils::CameraWorldPositionBounds(Dungeon::CellXY& lower, Dungeon::CellXY& upper, const Engine::Camera& camera) {
    const Engine::Vec2 a = camera.ViewportToWorldPoint({0.f, 0.f});
    const Engine::Vec2 b = camera.ViewportToWorldPoint({1.f, 1.f});
    lower = {static_cast<int>(std::trunc(a.x)), static_cast<int>(std::trunc(a.y))};
    upper = {static_cast<int>(std::trunc(b.x)), static_cast<int>(std::trunc(b.y))};
}

void Utils::ChangeVfxColor(const Engine::Object& object, Engine::Color color) {
    for (Engine::ParticleSystem* particles : object.GetComponentsInChildren<Engine::ParticleSystem>())
        particles->main().startColor = Engine::MinMaxGradient(color);
}

// Turns the node about z only. With a start of 90 and an angle of 360, a clockwise spin runs from
// 90 to 450 and the other way from 90 to -270. With rotateAlongZ off, both ends are equal and the
// node is held at its start angle.
void Utils::SpinTween(Engine::Object& node, const SpinSettings& spin, Engine::Tween& tween) {
    const float turn = spin.clockwise ? spin.angle : -spin.angle;
    const float from = spin.startRotation.z;
    const float to = from + (spin.rotateAlongZ ? turn : 0.f);
    // The tween can outlast this call, so its callback holds a handle it can test and not the node
    // reference.
    Engine::ObjectHandle target(node);
    Engine::TweenSettings settings;
    settings.ease = spin.easeMode;
    settings.loops = spin.numberOfLoops;
    settings.loopType = Engine::LoopType::Restart;
    settings.owner = target;
    tween = Engine::Tweens::FromTo<float>(
        from, to, spin.duration,
        [target](float z) {
            if (target) target->SetLocalRotationZ(z);
        },
        settings);
}

}  // namespace Duskreach::Foundation
