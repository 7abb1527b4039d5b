/*
 * Loads the blaze settings and, when the reaction fires, turns a pooled object into a burning aura
 * at the target's position. The dealer on that object is set up with the caster's damage and the
 * element chance before the object is activated, so the first contact already uses this cast's
 * values. A tween sequence then drives its life: grow, hold, switch off.
 */
#include "combat/blaze_effect.h"

#include "combat/contact_damage_dealer.h"
#include "combat/contact_field.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/reaction_effect_data.h"
#include "engine/core/object.h"
#include "engine/flow/tweens.h"

namespace Duskreach::Combat {

void BlazeEffect::Read(const Engine::Json& json) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(json, "auraRadius", auraRadius);
    ReadMember(json, "blazeDuration", blazeDuration);
    ReadMember(json, "tickInterval", tickInterval);
    ReadMember(json, "element", element);
    ReadMember(json, "baseChanceToApplyElement", baseChanceToApplyElement);
    ReactionData::ReadLayerMask(json, "layerMask", layerMask);
    ReadMember(json, "blazeKey", blazeKey);
    ReactionData::ReadVec3(json, "initialSize", initialSize);
    ReadMember(json, "expandDuration", expandDuration);
    ReactionData::ReadEase(json, "easeType", easeType);
}

void BlazeEffect::ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const {
    if (!target || !caster) return;
    const EntityStats* targetStats = target->entityStats.get();
    // Both stat sheets feed the element chance. Leaving here also means that no pooled object is
    // taken in vain.
    if (!targetStats) return;
    const float chance = FieldElementChance(baseChanceToApplyElement, *caster, *targetStats);
    Engine::Object* aura = TakeFromPool(blazeKey, target->object().position());
    ContactDamageDealer* dealer = aura ? aura->GetComponent<ContactDamageDealer>() : nullptr;
    if (!dealer) return;
    SetUpReactionField(*dealer, caster, reactionEffectDamage, ReactionType::Blaze, reactionType, element, chance, true);
    dealer->SetContactCooldown(tickInterval);
    dealer->SetContactLayerMask(layerMask);
    // A recycled object may still carry the tweens of its last use.
    Engine::Tweens::Manager().KillOwnedBy(*aura);
    // The last use left the object grown to auraRadius, so the scale is put back before it is
    // shown.
    aura->SetLocalScale(initialSize);
    aura->SetActive(true);
    PlaySound(reactionSoundEffect, aura->position());
    Engine::Handle<Engine::Object> handle(aura);
    Engine::Sequence s = Engine::Tweens::CreateSequence({.owner = handle});
    // The hold starts once the growth has ended: with expandDuration 0.5 and blazeDuration 4 the
    // aura goes after 4.5 seconds.
    s.Append(Engine::Tweens::LocalScale(*aura, auraRadius, expandDuration, {.ease = easeType})).AppendInterval(blazeDuration);
    s.OnComplete([handle] {
        // The handle is resolved only now, as the object may have been destroyed while the
        // sequence ran.
        if (Engine::Object* o = handle.get()) o->SetActive(false);
    });
}

}  // namespace Duskreach::Combat
