/*
 * Moves a layer by a fraction of the camera's distance from the layer's start point.
 */
#include "dungeon/scenery/parallax.h"

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace Duskreach::Dungeon {

void Parallax::OnCreate() {
    if (!cam) cam = Engine::Camera::main();
}

void Parallax::OnStart() { startPos_ = object().position().xy(); }

void Parallax::FixedTick() {
    const Engine::Camera* camera = cam.get();
    if (!camera) return;
    const Engine::Vec2 c = camera->object().position().xy();
    // With start x 10, camera x 20 and an offset of −0.15, the layer sits at x 8.5.
    const Engine::Vec2 p = startPos_ + (c - startPos_) * parallaxOffset;
    object().SetPosition({p.x, p.y, 0.f});
}

}  // namespace Duskreach::Dungeon
