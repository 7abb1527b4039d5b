/*
 * Shows a pooled visual, plays the sound and applies the conditions to the target's combat events,
 * all at the moment of the reaction.
 */
#include "combat/reaction_debuff_effect.h"

#include "combat/combat_events.h"
#include "combat/element_handler.h"
#include "engine/core/object.h"

namespace Duskreach::Combat {

void ReactionDebuffEffect::ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType /*type*/) const {
    if (!target) return;
    const Engine::Vec3 at = target->object().position();
    // A visual that cannot be had does not hold back the sound or the conditions.
    if (Engine::Object* vfx = TakeFromPool(reactionVfxKey, at)) vfx->SetActive(true);
    PlaySound(reactionSoundEffect, at);
    conditions.ApplyStateConditionEffect(target->object().GetComponent<CombatEvents>(), caster);
}

}  // namespace Duskreach::Combat
