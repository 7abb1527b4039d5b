// The scene-object operations of Utils: camera bounds, the pointer in the world, particle colours
// and spins.
#include "engine/input/input_service.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/flow/tweens.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Foundation {

void Utils::CameraWorldPositionBounds(Dungeon::CellXY& lower, Dungeon::CellXY& upper, const Engine::Camera& camera) {
    const Engine::Vec2 a = camera.ViewportToWorldPoint({0.f, 0.f});
    const Engine::Vec2 b = camera.ViewportToWorldPoint({1.f, 1.f});
    lower = {static_cast<int>(std::trunc(a.x)), static_cast<int>(std::trunc(a.y))};
    upper = {static_cast<int>(std::trunc(b.x)), static_cast<int>(std::trunc(b.y))};
}

std::optional<Engine::Vec3> Utils::GetMouseWorldPosition() {
    // Kept between calls, and looked up again once that camera is gone.
    static Engine::Handle<Engine::Camera> mainCamera;
    if (!mainCamera) mainCamera = Engine::Camera::main();
    const Engine::World* world = Engine::World::TryCurrent();
    const Engine::InputService* input = world ? world->FindService<Engine::InputService>() : nullptr;
    if (!mainCamera || !input) return std::nullopt;
    const Engine::IntSize screen = mainCamera->screenSize();
    const Engine::Vec2 pointer = input->pointerPosition();
    const Engine::Vec2 clamped{std::clamp(pointer.x, 0.f, static_cast<float>(screen.width)),
                               std::clamp(pointer.y, 0.f, static_cast<float>(screen.height))};
    const Engine::Vec2 world2 = mainCamera->ScreenToWorldPoint(clamped);
    return Engine::Vec3{world2.x, world2.y, 0.f};
}

void Utils::ChangeVfxColor(const Engine::Object& object, Engine::Color color) {
    for (Engine::ParticleSystem* particles : object.GetComponentsInChildren<Engine::ParticleSystem>())
        particles->main().startColor = Engine::MinMaxGradient(color);
}

void Utils::SpinTween(Engine::Object& node, const SpinSettings& spin, Engine::Tween& tween) {
    const float turn = spin.clockwise ? spin.angle : -spin.angle;
    const Engine::Vec3 from = spin.startRotation;
    const Engine::Vec3 by{spin.rotateAlongX ? turn : 0.f, spin.rotateAlongY ? turn : 0.f, spin.rotateAlongZ ? turn : 0.f};
    // The world is drawn flat and seen from above: a turn about x or y shows as the node's
    // height or width narrowing with the cosine of the angle, as a card turning over does.
    const Engine::Vec3 baseScale = node.localScale();
    const bool tilts = spin.rotateAlongX || spin.rotateAlongY || from.x != 0.f || from.y != 0.f;
    Engine::ObjectHandle target(node);
    Engine::TweenSettings settings;
    settings.ease = spin.easeMode;
    settings.loops = spin.numberOfLoops;
    settings.loopType = Engine::LoopType::Restart;
    settings.owner = target;
    tween = Engine::Tweens::FromTo<float>(
        0.f, 1.f, spin.duration,
        [target, from, by, baseScale, tilts](float t) {
            Engine::Object* o = target.get();
            if (!o) return;
            o->SetLocalRotationZ(from.z + by.z * t);
            if (!tilts) return;
            const float x = (from.x + by.x * t) * Engine::kDegToRad;
            const float y = (from.y + by.y * t) * Engine::kDegToRad;
            o->SetLocalScale({baseScale.x * std::cos(y), baseScale.y * std::cos(x), baseScale.z});
        },
        settings);
}

}  // namespace Duskreach::Foundation
