/*
 * Shows a pooled visual and plays the sounds at the target's aim point, then raises the Freeze
 * condition on the target's event hub before rolling the extra conditions; without a hub only the
 * visual and sounds happen.
 */
#include "combat/freeze_effect.h"

#include "combat/combat_events.h"
#include "combat/element_handler.h"
#include "engine/core/object.h"

namespace Duskreach::Combat {

void FreezeEffect::ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType /*type*/) const {
    if (!target) return;
    const Engine::Vec3 at = AimPoint(*target);
    if (Engine::Object* vfx = TakeFromPool(freezeKey, at)) vfx->SetActive(true);
    PlaySound(reactionSoundEffect, at);
    PlaySound(unfreezeSoundEffect, at);
    CombatEvents* hub = target->object().GetComponent<CombatEvents>();
    if (!hub) return;
    // Freeze needs only its duration here, so value, source and applier stay empty.
    hub->InvokeConditionAppliedEvent(ConditionType::Freeze, freezeDuration, 0.f, Engine::Vec3{}, nullptr);
    freezeCondition.ApplyStateConditionEffect(hub, caster);
}

}  // namespace Duskreach::Combat
