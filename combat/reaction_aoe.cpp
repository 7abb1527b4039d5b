/*
 * Runs an area pulse through the DamageSource on the same object. InitializeReactionEffect stores
 * the settings, arms the hitbox, shows the object and starts Pulse, which on each tick may give
 * the hitbox an element, waits one interval and takes the element away. Pulse hides the object at
 * the end.
 */
#include "combat/reaction_aoe.h"

#include "engine/core/chance.h"
#include "combat/damage_source.h"
#include "combat/reaction_effect.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/utils.h"

#include <cmath>

namespace Duskreach::Combat {

void ReactionAoE::InitializeReactionEffect(EntityStats* caster, ReactionType reactionType, float radius, float duration,
                                           float tickInterval, const DamageParameters& parameters,
                                           std::vector<const Element*> elements, float chanceToApply,
                                           const Foundation::SoundEffectSO* soundEffect) {
    // A pulse that never waits would never end.
    if (!std::isfinite(tickInterval) || tickInterval <= 0.f) {
        Engine::Log::Error("ReactionAoE on {}: tick interval {} is not a positive time; the pulse is not started.",
                           object().name(), tickInterval);
        return;
    }
    damageSource_ = object().GetComponent<DamageSource>();
    duration_ = duration;
    tickInterval_ = tickInterval;
    chanceToApply_ = chanceToApply;
    elements_ = std::move(elements);
    soundEffect_ = soundEffect;
    object().SetLocalScale({radius, radius, radius});
    if (DamageSource* hitbox = damageSource_.get()) {
        hitbox->SetDamageData(caster, parameters, true);
        hitbox->SetReactionType(reactionType);
    }
    object().SetActive(true);
    Engine::Routines::Start(*this, Pulse(this), {.killOnDisable = true});
}

void ReactionAoE::AnimEvent_PlaySoundEffect() {
    ReactionEffect::PlaySound(soundEffect_, object().position());
}

// Static and given a handle because the component may be destroyed during a wait; the handle is
// tested again after each one.
Engine::Routine ReactionAoE::Pulse(Engine::Handle<ReactionAoE> self) {
    float elapsed = 0.f;
    while (self && elapsed < self->duration_) {
        // Time is counted in whole intervals, so the last window can outlast the duration:
        // duration 1 with interval 0.4 counts 0.4, 0.8 and 1.2, which makes three windows and 1.2
        // seconds.
        elapsed += self->tickInterval_;
        DamageSource* hitbox = self->damageSource_.get();
        if (hitbox && !self->elements_.empty() && Engine::RollFraction(self->chanceToApply_))
            hitbox->SetElement(Foundation::Utils::GetRandomElement(self->elements_));
        co_await Engine::WaitSeconds(self->tickInterval_);
        if (!self) co_return;
        // Without this, the element would carry over into a next window whose own roll failed.
        if (DamageSource* h = self->damageSource_.get()) h->SetElement(nullptr);
    }
    if (self) self->object().SetActive(false);
}

}  // namespace Duskreach::Combat
