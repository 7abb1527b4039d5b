/*
 * Reads a sandstorm's settings from JSON and, when the reaction fires, turns a pooled object into
 * a running storm. The contact dealer on that object does the damage, its follower component keeps
 * it on the target and ends it, and a tween makes it grow. The effect itself is const here, so
 * what changes during a storm lives on the pooled object.
 */
#include "combat/sandstorm_effect.h"

#include "combat/contact_damage_dealer.h"
#include "combat/contact_field.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/reaction_effect_data.h"
#include "combat/sandstorm_visual_effect.h"
#include "engine/core/object.h"
#include "engine/flow/tweens.h"

namespace Duskreach::Combat {

void SandstormEffect::Read(const Engine::Json& json) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(json, "element", element);
    ReadMember(json, "baseChanceToApplyElement", baseChanceToApplyElement);
    ReadMember(json, "sandstormDuration", sandstormDuration);
    ReadMember(json, "sandStormKey", sandStormKey);
    ReactionData::ReadVec3(json, "initialSize", initialSize);
    ReadMember(json, "finalSize", finalSize);
    ReadMember(json, "expandDuration", expandDuration);
    ReactionData::ReadEase(json, "easeType", easeType);
}

void SandstormEffect::ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const {
    if (!target || !caster) return;
    const EntityStats* targetStats = target->entityStats.get();
    if (!targetStats) return;
    // Worked out once from both sides' stats; the field keeps this chance for its whole run.
    const float chance = FieldElementChance(baseChanceToApplyElement, *caster, *targetStats);
    Engine::Object* storm = TakeFromPool(sandStormKey, target->object().position());
    ContactDamageDealer* dealer = storm ? storm->GetComponent<ContactDamageDealer>() : nullptr;
    SandstormVisualEffect* follower = storm ? storm->GetComponent<SandstormVisualEffect>() : nullptr;
    if (!dealer || !follower) return;
    SetUpReactionField(*dealer, caster, reactionEffectDamage, reactionType, reactionType, element, chance, true);
    // A pooled object may still carry the growth tween of its last use, which would fight the new
    // starting scale.
    Engine::Tweens::Manager().KillOwnedBy(*storm);
    storm->SetLocalScale(initialSize);
    // Switched on before the follower starts its hide timer, since that timer dies with a disable.
    storm->SetActive(true);
    follower->InitializeSandstormVisualEffect(target, sandstormDuration, SoundOf(reactionSoundEffect));
    Engine::Tweens::LocalScale(*storm, finalSize, expandDuration, {.ease = easeType});
}

}  // namespace Duskreach::Combat
