#pragma once
// A layer that lags behind the camera: each physics step it sits at its start point plus the
// camera's offset from that point times parallaxOffset (negative: it drifts against the camera).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace Duskreach::Engine {
class Camera;
}

namespace Duskreach::Dungeon {

class Parallax : public Engine::Component {
public:
    float parallaxOffset = -0.15f;
    // The main camera when it is created, unless set.
    Engine::Handle<Engine::Camera> cam;

protected:
    void OnCreate() override;
    void OnStart() override;
    void FixedTick() override;

private:
    Engine::Vec2 startPos_{};
};

}  // namespace Duskreach::Dungeon
