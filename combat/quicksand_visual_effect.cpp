/*
 * Drives a slowing zone from trigger callbacks. InitializeQuicksandEffect stores the caster and
 * the speed change, then starts the hiding timer and the looping sound; enter, stay and exit each
 * pass through Affects before they raise a speed event on the other object.
 */
#include "combat/quicksand_visual_effect.h"

#include "combat/entity_stats.h"
#include "combat/motion_events.h"
#include "combat/reaction_effect.h"
#include "engine/physics/collider.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Combat {

namespace {
// Takes a handle because the object may be gone when the wait ends.
Engine::Routine HideAfter(Engine::Handle<Engine::Object> node, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (Engine::Object* o = node.get()) o->SetActive(false);
}
}  // namespace

void QuicksandVisualEffect::InitializeQuicksandEffect(float duration, const Foundation::SoundEffectSO* soundEffect,
                                                      EntityStats* caster, float changeAmount) {
    caster_ = caster;
    changeAmount_ = changeAmount;
    // Hiding the object early ends the timer too, so a stale one cannot cut short its next use.
    Engine::Routines::Start(*this, HideAfter(object(), duration), {.killOnDisable = true});
    ReactionEffect::PlaySoundOnLoop(*this, soundEffect, object().position());
}

// False for the caster's own object, and for everything once the caster's handle is empty.
bool QuicksandVisualEffect::Affects(const Engine::Collider& other) const {
    const EntityStats* caster = caster_.get();
    return caster && &other.object() != &caster->object();
}

void QuicksandVisualEffect::Slow(const Engine::Collider& other) {
    if (!Affects(other)) return;
    if (MotionEvents* motion = other.object().GetComponent<MotionEvents>())
        motion->InvokeMoveSpeedChangedEvent(changeAmount_, changeDuration);
}

void QuicksandVisualEffect::OnTriggerExit(Engine::Collider& other) {
    if (!Affects(other)) return;
    if (MotionEvents* motion = other.object().GetComponent<MotionEvents>()) motion->InvokeMoveSpeedResetEvent();
}

}  // namespace Duskreach::Combat
