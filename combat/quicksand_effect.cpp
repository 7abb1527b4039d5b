/*
 * Places a pooled contact field at the target's position, sets it up for this caster and target,
 * then grows it, holds it and hides it. All settings are made before the object is shown. The
 * effect is const and keeps nothing between activations.
 */
#include "combat/quicksand_effect.h"

#include "combat/contact_damage_dealer.h"
#include "combat/contact_field.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "engine/core/object.h"
#include "engine/flow/tweens.h"

namespace Duskreach::Combat {

void QuicksandEffect::ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const {
    if (!target || !caster) return;
    const EntityStats* targetStats = target->entityStats.get();
    if (!targetStats) return;
    const float chance = FieldElementChance(baseChanceToApplyElement, *caster, *targetStats);
    Engine::Object* field = TakeFromPool(quicksandKey, target->object().position());
    ContactDamageDealer* dealer = field ? field->GetComponent<ContactDamageDealer>() : nullptr;
    if (!dealer) return;
    SetUpReactionField(*dealer, caster, reactionEffectDamage, reactionType, reactionType, element, chance, false);
    dealer->SetConditionOnContact(&conditionsOnContact, false);
    dealer->SetContactCooldown(contactCooldown);
    // Tweens left from an earlier use of this object would go on scaling it and could hide it in
    // the middle of the new run.
    Engine::Tweens::Manager().KillOwnedBy(*field);
    field->SetActive(true);
    Engine::Handle<Engine::Object> handle(field);
    Engine::Sequence s = Engine::Tweens::CreateSequence({.owner = handle});
    // The field is visible for both times together: expandDuration 0.5 and quicksandDuration 4
    // give 4.5 seconds.
    s.Append(Engine::Tweens::LocalScale(*field, quicksandRadius, expandDuration, {.ease = Engine::Ease::OutQuad}))
        .AppendInterval(quicksandDuration);
    s.OnComplete([handle] {
        if (Engine::Object* o = handle.get()) o->SetActive(false);
    });
}

}  // namespace Duskreach::Combat
