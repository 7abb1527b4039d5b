#pragma once
// Steps the world once and returns the frame its drawing device made.
#include "engine/core/world.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_service.h"

namespace Duskreach::Testing {

inline Engine::Bitmap CaptureFrame(Engine::World& world, float dt = 0.016f) {
    Engine::Bitmap out;
    world.GetService<Engine::RenderService>().RequestCapture([&](const Engine::Bitmap& i) { out = i; });
    world.Step(dt);
    return out;
}

}  // namespace Duskreach::Testing
