/*
 * Reads the ignite data from JSON and, on activation, places a pooled hitbox at the target and
 * scales it up until a tween ends and switches it off. Damage, element and reaction type are set
 * before the object is activated, so it does not start with a previous blast's data.
 */
#include "combat/ignite_effect.h"

#include "combat/damage_source.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/reaction_effect_data.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/tweens.h"
#include "combat/utils.h"

namespace Duskreach::Combat {

void IgniteEffect::Read(const Engine::Json& json) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(json, "igniteRange", igniteRange);
    ReadMember(json, "element", element);
    ReadMember(json, "baseChanceToApplyElement", baseChanceToApplyElement);
    ReadMember(json, "igniteKey", igniteKey);
    ReactionData::ReadVec3(json, "initialSize", initialSize);
    ReadMember(json, "expansionDuration", expansionDuration);
    ReactionData::ReadEase(json, "easeType", easeType);
}

void IgniteEffect::ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const {
    if (!target || !caster) return;
    const EntityStats* targetStats = target->entityStats.get();
    if (!targetStats) return;
    // Decided once for the whole blast, not per entity reached: a chance of 0.25 sets the element
    // on a draw of 0.1 but not on 0.6.
    const float chance = FieldElementChance(baseChanceToApplyElement, *caster, *targetStats);
    Engine::Object* blast = TakeFromPool(igniteKey, target->object().position());
    DamageSource* hitbox = blast ? blast->GetComponent<DamageSource>() : nullptr;
    if (!hitbox) return;
    // A reused blast may still own its last expansion tween, which would fight over the scale and
    // could switch the new blast off early.
    Engine::Tweens::Manager().KillOwnedBy(*blast);
    blast->SetLocalScale(initialSize);
    hitbox->SetDamageData(caster, reactionEffectDamage, true);
    // A pooled hitbox forgot its element when it was switched off.
    if (chance > Engine::Random::value()) hitbox->SetElement(Combat::Utils::GetElement(element));
    hitbox->SetReactionType(reactionType);
    blast->SetActive(true);
    // The tween can outlast the object, so its callback holds a handle and checks it instead of
    // keeping the raw pointer.
    Engine::Handle<Engine::Object> handle(blast);
    Engine::Tweens::LocalScale(*blast, igniteRange, expansionDuration, {.ease = easeType}).OnComplete([handle] {
        if (Engine::Object* o = handle.get()) o->SetActive(false);
    });
}

}  // namespace Duskreach::Combat
