#pragma once
// Restarts the animation its object is playing at a random point of its cycle at the first
// frame, so that many copies of one object do not move in step.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Engine {
class Animator;
}

namespace Duskreach::Foundation {

class RandomIdleAnimation : public Engine::Component {
public:
    Engine::Handle<Engine::Animator> anim;

protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace Duskreach::Foundation
