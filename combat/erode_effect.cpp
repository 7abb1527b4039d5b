/*
 * Starts an erosion by taking a pooled object at the target's position and handing its
 * ErodeVisualEffect the settings and this effect, through which a lethal tick can start further
 * erosions.
 */
#include "combat/erode_effect.h"

#include "combat/element_handler.h"
#include "combat/erode_visual_effect.h"
#include "engine/core/object.h"

namespace Duskreach::Combat {

void ErodeEffect::ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const {
    if (!target) return;
    Engine::Object* erosion = TakeFromPool(erodeKey, target->object().position());
    ErodeVisualEffect* visual = erosion ? erosion->GetComponent<ErodeVisualEffect>() : nullptr;
    if (!visual) return;
    // The visual works with a share, so 5 percent is passed as 0.05.
    visual->InitializeReactionEffect(caster, target, this, reactionType, damagePercentage * 0.01f, duration, tickInterval,
                                     infectionRange, SoundOf(reactionSoundEffect));
}

}  // namespace Duskreach::Combat
