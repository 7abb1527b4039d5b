#pragma once
// Fades the sprite on its object out over fadeTime seconds, then destroys the object. The last
// step, at alpha 0, shows for one frame before the object goes.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

namespace Duskreach::Engine {
class SpriteRenderer;
}

namespace Duskreach::Foundation {

class FadeSprite : public Engine::Component {
public:
    float fadeTime = 0.4f;

    // A routine for the scheduler; with fadeTime 0 or less it destroys the object at once.
    Engine::Routine SlowFadeRoutine();

protected:
    void OnCreate() override;

private:
    Engine::Handle<Engine::SpriteRenderer> sprite_;
};

}  // namespace Duskreach::Foundation
