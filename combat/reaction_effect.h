#pragma once
// What a reaction does besides its own damage: a visual, a blast, a field or conditions around
// the entity that reacted. Kinds are designer assets without run-time state; every activation
// works on objects taken from the pools, which the effect or its follower hides when done.
#include "combat/damage_parameters.h"
#include "foundation/shared/reaction_type.h"
#include "engine/save/json.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/resources/sound_effect_so.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Duskreach::Engine {
class Component;
class Object;
}  // namespace Duskreach::Engine

namespace Duskreach::Combat {

class ElementHandler;
class EntityStats;

class ReactionEffect {
public:
    virtual ~ReactionEffect() = default;

    DamageParameters reactionEffectDamage;
    std::optional<Foundation::SoundEffectSO> reactionSoundEffect;

    // caster applied the reagent; reactionType is the triggered reaction's.
    virtual void ActivateReactionEffect(EntityStats* caster, ElementHandler* target, ReactionType reactionType) const = 0;

    // A kind read from {"kind": "FreezeEffect", ...}; none for null, logged for an unknown kind.
    static std::shared_ptr<const ReactionEffect> FromJson(const Engine::Json& json);

    // Where visuals go on the target: its ranged entity's aim point, else its position.
    static Engine::Vec3 AimPoint(const ElementHandler& target);
    // Chance, as a fraction, that a field applies its element:
    // base + 2 (caster MAG + ATK) / max(target DEF + RES, 1) / 100.
    static float FieldElementChance(float baseChance, const EntityStats& caster, const EntityStats& target);
    // A pooled object of the key at the position, not yet shown; none when there is no pool.
    static Engine::Object* TakeFromPool(std::string_view key, Engine::Vec3 position);
    // Nothing for no sound or a sound without a clip.
    static void PlaySound(const Foundation::SoundEffectSO* sound, Engine::Vec3 position);
    static void PlaySound(const std::optional<Foundation::SoundEffectSO>& sound, Engine::Vec3 position) {
        PlaySound(SoundOf(sound), position);
    }
    static const Foundation::SoundEffectSO* SoundOf(const std::optional<Foundation::SoundEffectSO>& sound) {
        return sound && !sound->soundEffectClip.empty() ? &*sound : nullptr;
    }
    // Without a position: heard at full volume wherever the listener is.
    static void PlayFlatSound(const Foundation::SoundEffectSO* sound);
    static void PlayFlatSound(const std::optional<Foundation::SoundEffectSO>& sound) { PlayFlatSound(SoundOf(sound)); }
    // A looping sound at the position for as long as the owner stays active.
    static Engine::RoutineHandle PlaySoundOnLoop(Engine::Component& owner, const Foundation::SoundEffectSO* sound,
                                                 Engine::Vec3 position);
    // Points a reaction reports for a hit: the amount divided by 10, integer division.
    static void ReportPoints(int damageAmount);
};

// The members every kind has; FromJson reads them before the kind's own.
DUSKREACH_RECORD_READER(ReactionEffect, reactionEffectDamage, reactionSoundEffect)

}  // namespace Duskreach::Combat
