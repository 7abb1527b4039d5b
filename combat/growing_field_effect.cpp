/*
 * Runs the growing-field reactions through one path driven by a table row for the effect's kind.
 * The row names the JSON members to read, the way the field hits and the reaction its contact
 * field reports. Activation takes a field from the pool, checks that it has the components its hit
 * style needs, loads the damage, switches it on and starts the growth. What ends it depends on the
 * style: the end of the growth, a timed sequence, or the follower.
 */
#include "combat/growing_field_effect.h"

#include "engine/core/chance.h"
#include "combat/contact_damage_dealer.h"
#include "combat/contact_field.h"
#include "combat/damage_source.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/reaction_effect_data.h"
#include "combat/sandstorm_visual_effect.h"
#include "engine/core/object.h"
#include "engine/flow/tweens.h"
#include "combat/utils.h"

#include <span>

namespace Duskreach::Combat {

namespace {

using Field = GrowingFieldEffect;

// Chooses which component the pooled object must carry, whether tick and mask are overwritten, and
// who switches the field off.
enum class Hit {
    Blast,      // a damage source, hidden once grown
    Aura,       // a contact field with the effect's tick and mask, hidden after its duration
    Following,  // a contact field with the pooled object's tick and mask, hidden by its follower
};

using MemberReader = void (*)(const Engine::Json& json, const char* name, Field& effect);

// The member pointer is a template argument, so members of different types all yield functions of
// one signature and can share a table.
template <auto member>
void Into(const Engine::Json& json, const char* name, Field& effect) {
    Engine::JsonDetail::ReadMember(json, name, effect.*member);
}

struct Member {
    const char* name;
    MemberReader read;
};

// The span only views its array, so the arrays it points to must have static lifetime, as the
// constexpr tables below do.
struct KindData {
    Hit hit;
    // What the contact field is initialised as; none: the triggered reaction.
    std::optional<ReactionType> fieldReaction;
    // The designer data's members, in its order.
    std::span<const Member> members;
};

// There is no duration entry, because a blast ends as soon as it is fully grown.
constexpr Member kIgniteMembers[] = {
    {"igniteRange", &Into<&Field::finalSize>},
    {"element", &Into<&Field::element>},
    {"baseChanceToApplyElement", &Into<&Field::baseChanceToApplyElement>},
    {"igniteKey", &Into<&Field::fieldKey>},
    {"initialSize", &Into<&Field::initialSize>},
    {"expansionDuration", &Into<&Field::expandDuration>},
    {"easeType", &Into<&Field::easeType>},
};

constexpr Member kBlazeMembers[] = {
    {"auraRadius", &Into<&Field::finalSize>},
    {"blazeDuration", &Into<&Field::duration>},
    {"tickInterval", &Into<&Field::tickInterval>},
    {"element", &Into<&Field::element>},
    {"baseChanceToApplyElement", &Into<&Field::baseChanceToApplyElement>},
    {"layerMask", &Into<&Field::layerMask>},
    {"blazeKey", &Into<&Field::fieldKey>},
    {"initialSize", &Into<&Field::initialSize>},
    {"expandDuration", &Into<&Field::expandDuration>},
    {"easeType", &Into<&Field::easeType>},
};

constexpr Member kGaleMembers[] = {
    {"stormRadius", &Into<&Field::finalSize>},
    {"galeDuration", &Into<&Field::duration>},
    {"tickInterval", &Into<&Field::tickInterval>},
    {"element", &Into<&Field::element>},
    {"baseChanceToApplyElement", &Into<&Field::baseChanceToApplyElement>},
    {"layerMask", &Into<&Field::layerMask>},
    {"galeKey", &Into<&Field::fieldKey>},
    {"stormSoundEffect", &Into<&Field::fieldSoundEffect>},
    {"initialSize", &Into<&Field::initialSize>},
    {"expansionDuration", &Into<&Field::expandDuration>},
    {"easeType", &Into<&Field::easeType>},
};

// Tick and mask are left out because a Following field keeps those of the pooled object.
constexpr Member kSandstormMembers[] = {
    {"element", &Into<&Field::element>},
    {"baseChanceToApplyElement", &Into<&Field::baseChanceToApplyElement>},
    {"sandstormDuration", &Into<&Field::duration>},
    {"sandStormKey", &Into<&Field::fieldKey>},
    {"initialSize", &Into<&Field::initialSize>},
    {"finalSize", &Into<&Field::finalSize>},
    {"expandDuration", &Into<&Field::expandDuration>},
    {"easeType", &Into<&Field::easeType>},
};

const KindData& DataOf(GrowingFieldKind kind) {
    static const KindData ignite{Hit::Blast, std::nullopt, kIgniteMembers};
    static const KindData blaze{Hit::Aura, ReactionType::Blaze, kBlazeMembers};
    static const KindData gale{Hit::Aura, ReactionType::Gale, kGaleMembers};
    static const KindData sandstorm{Hit::Following, std::nullopt, kSandstormMembers};
    switch (kind) {
        case GrowingFieldKind::Ignite: return ignite;
        case GrowingFieldKind::Blaze: return blaze;
        case GrowingFieldKind::Gale: return gale;
        case GrowingFieldKind::Sandstorm: return sandstorm;
    }
    // Reached only by a value outside the enumerators, which the switch does not handle.
    return ignite;
}

}  // namespace

// The kind is fixed at construction, so the effect must be built with the right one before its
// data is read; the same JSON read as another kind would look for other names.
void GrowingFieldEffect::Read(const Engine::Json& json) {
    for (const Member& member : DataOf(kind_).members) member.read(json, member.name, *this);
}

void GrowingFieldEffect::ActivateReactionEffect(EntityStats* caster, ElementHandler* target,
                                                ReactionType reactionType) const {
    if (!target || !caster) return;
    const EntityStats* targetStats = target->entityStats.get();
    if (!targetStats) return;
    const KindData& data = DataOf(kind_);
    const float chance = FieldElementChance(baseChanceToApplyElement, *caster, *targetStats);
    Engine::Object* field = TakeFromPool(fieldKey, target->object().position());
    if (!field) return;
    // Just one of blast and dealer is looked up, by hit style. Past the two checks below exactly
    // one is set, which is why the else branch can use dealer without testing it.
    DamageSource* blast = data.hit == Hit::Blast ? field->GetComponent<DamageSource>() : nullptr;
    ContactDamageDealer* dealer = data.hit != Hit::Blast ? field->GetComponent<ContactDamageDealer>() : nullptr;
    SandstormVisualEffect* follower =
        data.hit == Hit::Following ? field->GetComponent<SandstormVisualEffect>() : nullptr;
    if (!blast && !dealer) return;
    // Without its follower nothing would switch a Following field off, so it is not started at
    // all.
    if (data.hit == Hit::Following && !follower) return;

    // A recycled object may still carry the tweens of its last use.
    Engine::Tweens::Manager().KillOwnedBy(*field);
    field->SetLocalScale(initialSize);
    if (blast) {
        // The element is rolled once per blast, so everything this blast hits meets the same
        // outcome.
        blast->SetDamageData(caster, reactionEffectDamage, true);
        // A pooled hitbox forgot its element when it was switched off.
        if (Engine::RollFractionBelow(chance)) blast->SetElement(Combat::Utils::GetElement(element));
        blast->SetReactionType(reactionType);
    } else {
        // Blaze and Gale name their own reaction for the field, whatever triggered them; Sandstorm
        // has none in its row and falls back to reactionType.
        SetUpReactionField(*dealer, caster, reactionEffectDamage, data.fieldReaction.value_or(reactionType),
                           reactionType, element, chance, true);
        if (data.hit == Hit::Aura) {
            dealer->SetContactCooldown(tickInterval);
            dealer->SetContactLayerMask(layerMask);
        }
    }
    // Damage, element and reaction are set before this, so the field already carries them when it
    // starts to touch things.
    field->SetActive(true);
    // The follower receives the reaction sound here, so the sound calls below are for Aura fields
    // only.
    if (follower) follower->InitializeSandstormVisualEffect(target, duration, SoundOf(reactionSoundEffect));
    if (data.hit == Hit::Aura) {
        PlaySound(reactionSoundEffect, field->position());
        PlaySound(fieldSoundEffect, field->position());
    }

    // With expandDuration 0.4 and duration 5, a blast hides at 0.4 seconds and an Aura at 5.4,
    // while a Following field takes its 5 seconds from the follower.
    Engine::Tween grow = Engine::Tweens::LocalScale(*field, finalSize, expandDuration, {.ease = easeType});
    if (follower) return;  // it hides the field after the duration
    Engine::Handle<Engine::Object> handle(field);
    const auto hide = [handle] {
        if (Engine::Object* o = handle.get()) o->SetActive(false);
    };
    if (blast) {
        grow.OnComplete(hide);
        return;
    }
    // The field owns the sequence, so the KillOwnedBy above can end a leftover one before its hide
    // switches off a field already in use again.
    Engine::Sequence s = Engine::Tweens::CreateSequence({.owner = handle});
    s.Append(grow).AppendInterval(duration);
    s.OnComplete(hide);
}

}  // namespace Duskreach::Combat
