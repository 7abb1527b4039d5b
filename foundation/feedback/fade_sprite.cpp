/*
 * Lowers a sprite's alpha from whatever it was at the start to zero, one step per frame, and then
 * destroys the object.
 */
#include "foundation/feedback/fade_sprite.h"

#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <algorithm>

namespace Duskreach::Foundation {

void FadeSprite::OnCreate() { sprite_ = object().GetComponent<Engine::SpriteRenderer>(); }

Engine::Routine FadeSprite::SlowFadeRoutine() {
    Engine::ObjectHandle self(&object());
    const float start = sprite_ ? sprite_->alpha() : 1.f;
    float elapsed = 0.f;
    while (true) {
        // The object is looked up again after each wait, because it may have been destroyed
        // meanwhile; the routine then just ends.
        Engine::Object* o = self.get();
        if (!o) co_return;
        if (elapsed >= fadeTime) {
            o->world().Destroy(*o);
            co_return;
        }
        elapsed += Engine::Time::deltaTime();
        const float t = fadeTime > 0.f ? std::clamp(elapsed / fadeTime, 0.f, 1.f) : 1.f;
        if (Engine::SpriteRenderer* sprite = sprite_.get()) sprite->SetAlpha(start * (1.f - t));
        co_await Engine::NextFrame();
    }
}

}  // namespace Duskreach::Foundation
