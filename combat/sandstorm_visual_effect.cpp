/*
 * Ties a storm object to one target: a call sets the target, the hide timer and the looping sound,
 * and from then on each tick copies the target's position.
 */
#include "combat/sandstorm_visual_effect.h"

#include "combat/element_handler.h"
#include "combat/health.h"
#include "combat/reaction_effect.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Combat {

namespace {
// Takes a handle because the object may be destroyed during the wait.
Engine::Routine HideAfter(Engine::Handle<Engine::Object> node, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (Engine::Object* o = node.get()) o->SetActive(false);
}
}  // namespace

void SandstormVisualEffect::InitializeSandstormVisualEffect(ElementHandler* target, float duration,
                                                            const Foundation::SoundEffectSO* soundEffect) {
    targetToFollow_ = target;
    targetHealth_ = target ? target->object().GetComponent<Health>() : nullptr;
    // If the storm is switched off early and reused, the old timer must not cut the new one short.
    Engine::Routines::Start(*this, HideAfter(object(), duration), {.killOnDisable = true});
    ReactionEffect::PlaySoundOnLoop(*this, soundEffect, object().position());
}

void SandstormVisualEffect::Tick() {
    const ElementHandler* target = targetToFollow_.get();
    const Health* health = targetHealth_.get();
    // A target without a Health is followed for as long as its handle lives. Stopping here leaves
    // the hide timer running.
    if (!target || (health && health->IsDead())) return;
    object().SetPosition(target->object().position());
}

}  // namespace Duskreach::Combat
