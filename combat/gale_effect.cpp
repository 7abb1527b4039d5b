/*
 * Takes a storm object from the pool, loads its contact dealer with damage, element chance, tick
 * and layer mask, then lets tweens grow it, hold it and switch it off. Nothing is taken from the
 * pool unless caster, target and target stats exist, since the element chance needs both sides'
 * stats.
 */
#include "combat/gale_effect.h"

#include "combat/contact_damage_dealer.h"
#include "combat/contact_field.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/reaction_effect_data.h"
#include "engine/core/object.h"
#include "engine/flow/tweens.h"

namespace Duskreach::Combat {

void GaleEffect::Read(const Engine::Json& json) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(json, "stormRadius", stormRadius);
    ReadMember(json, "galeDuration", galeDuration);
    ReadMember(json, "tickInterval", tickInterval);
    ReadMember(json, "element", element);
    ReadMember(json, "baseChanceToApplyElement", baseChanceToApplyElement);
    ReactionData::ReadLayerMask(json, "layerMask", layerMask);
    ReadMember(json, "galeKey", galeKey);
    ReadMember(json, "stormSoundEffect", stormSoundEffect);
    ReactionData::ReadVec3(json, "initialSize", initialSize);
    ReadMember(json, "expansionDuration", expansionDuration);
    ReactionData::ReadEase(json, "easeType", easeType);
}

void GaleEffect::ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const {
    if (!target || !caster) return;
    const EntityStats* targetStats = target->entityStats.get();
    if (!targetStats) return;
    const float chance = FieldElementChance(baseChanceToApplyElement, *caster, *targetStats);
    Engine::Object* storm = TakeFromPool(galeKey, target->object().position());
    ContactDamageDealer* dealer = storm ? storm->GetComponent<ContactDamageDealer>() : nullptr;
    if (!dealer) return;
    SetUpReactionField(*dealer, caster, reactionEffectDamage, ReactionType::Gale, reactionType, element, chance, true);
    dealer->SetContactCooldown(tickInterval);
    dealer->SetContactLayerMask(layerMask);
    // A recycled object may still carry the tweens of its last use.
    Engine::Tweens::Manager().KillOwnedBy(*storm);
    // The starting size is set while the storm is still being prepared, so it does not appear at
    // the size its last use left.
    storm->SetLocalScale(initialSize);
    storm->SetActive(true);
    const Engine::Vec3 at = target->object().position();
    PlaySound(reactionSoundEffect, at);
    PlaySound(stormSoundEffect, at);
    // The callback keeps a handle, not a pointer, because the storm may be gone when the sequence
    // completes.
    Engine::Handle<Engine::Object> handle(storm);
    Engine::Sequence s = Engine::Tweens::CreateSequence({.owner = handle});
    // The hold starts after the growth: expansionDuration 0.5 and galeDuration 3 hide the storm
    // after 3.5 seconds.
    s.Append(Engine::Tweens::LocalScale(*storm, stormRadius, expansionDuration, {.ease = easeType})).AppendInterval(galeDuration);
    s.OnComplete([handle] {
        if (Engine::Object* o = handle.get()) o->SetActive(false);
    });
}

}  // namespace Duskreach::Combat
