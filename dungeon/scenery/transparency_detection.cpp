/*
 * Fades a sprite while ground hitboxes overlap its area. Enter and exit keep a count, and only the
 * first arrival and the last departure start a fade; a new fade replaces the running one.
 */
#include "dungeon/scenery/transparency_detection.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/settings.h"

#include <algorithm>

namespace Duskreach::Dungeon {

void TransparencyDetection::OnCreate() {
    if (!spriteRenderer) spriteRenderer = object().GetComponentInChildren<Engine::SpriteRenderer>();
}

void TransparencyDetection::OnStart() {
    // The alpha is taken once, before a fade has changed it, as the value to return to.
    if (const Engine::SpriteRenderer* sprite = spriteRenderer.get()) initialAlpha_ = sprite->alpha();
}

// The characters' feet are triggers here, so a trigger counts as long as it is a ground hitbox.
bool TransparencyDetection::Counts(const Engine::Collider& other) const {
    return object().activeInHierarchy() && other.CompareTag(Foundation::Settings::groundHitbox);
}

void TransparencyDetection::OnTriggerEnter(Engine::Collider& other) {
    if (!Counts(other)) return;
    if (++collidersInside_ == 1) FadeTo(transparencyAmount);
}

void TransparencyDetection::OnTriggerExit(Engine::Collider& other) {
    if (!Counts(other)) return;
    // The test uses the count before the decrement: 2 goes to 1 without a fade, 1 goes to 0 with
    // one. An exit with no counted entry is held at 0.
    if (collidersInside_-- <= 1) {
        collidersInside_ = 0;
        FadeTo(initialAlpha_);
    }
}

void TransparencyDetection::FadeTo(float target) {
    const Engine::SpriteRenderer* sprite = spriteRenderer.get();
    if (!sprite) return;
    ++fadesStarted_;
    fade_.Kill();
    // Starting from the present alpha avoids a jump when a fade is reversed midway, at 0.9 for
    // example.
    fade_ = Engine::Routines::Start(*this, Fade(this, sprite->alpha(), target));
}

Engine::Routine TransparencyDetection::Fade(Engine::Handle<TransparencyDetection> self, float from, float to) {
    float elapsed = 0.f;
    // The floor keeps the division below valid when fadeTime is 0 or negative.
    const float time = std::max(self->fadeTime, 1e-4f);
    while (elapsed < time) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        elapsed += Engine::Time::deltaTime();
        if (Engine::SpriteRenderer* sprite = self->spriteRenderer.get())
            sprite->SetAlpha(from + (to - from) * std::min(1.f, elapsed / time));
    }
}

}  // namespace Duskreach::Dungeon
