/*
 * Answers a reaction with a pooled visual and a sound, both at the target's aim point; caster and
 * reaction type play no part.
 */
#include "combat/quench_effect.h"

#include "combat/element_handler.h"
#include "engine/core/object.h"

namespace Duskreach::Combat {

void QuenchEffect::ActivateReactionEffect(EntityStats* /*caster*/, ElementHandler* target, ReactionType /*type*/) const {
    if (!target) return;
    const Engine::Vec3 at = AimPoint(*target);
    // A pool that yields nothing costs only the visual; the sound still plays.
    if (Engine::Object* vfx = TakeFromPool(quenchKey, at)) vfx->SetActive(true);
    PlaySound(reactionSoundEffect, at);
}

}  // namespace Duskreach::Combat
