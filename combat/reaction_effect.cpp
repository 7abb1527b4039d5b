/*
 * Builds reaction effects from designer JSON and holds the helpers the kinds share. FromJson finds
 * the kind's name in kKinds and calls its maker, which reads the base members first and the kind's
 * own after them. The helpers keep no state of their own; those that need the pool or sound
 * manager do nothing when there is no instance.
 */
#include "combat/reaction_effect.h"

#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/erode_effect.h"
#include "combat/eruption_effect.h"
#include "combat/freeze_effect.h"
#include "combat/growing_field_effect.h"
#include "combat/landslide_effect.h"
#include "combat/quench_effect.h"
#include "combat/quicksand_effect.h"
#include "combat/ranged_entity.h"
#include "combat/reaction_debuff_effect.h"
#include "engine/assets/designer_field.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/audio/sound_effect_manager.h"
#include "engine/flow/routine_scheduler.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Duskreach::Combat {

namespace {

template <class T>
std::shared_ptr<const ReactionEffect> Make(const Engine::Json& json) {
    auto effect = std::make_shared<T>();
    // The cast selects the base's reader. Without it the call would pick the kind's reader, and
    // the shared damage and sound would keep their defaults.
    from_json(json, static_cast<ReactionEffect&>(*effect));
    // The kind's own record; taking it by its exact type keeps the base's from standing in.
    void (*readKind)(const Engine::Json&, T&) = &from_json;
    readKind(json, *effect);
    return effect;
}

// Several kinds share GrowingFieldEffect. With the kind as a template argument, each instance
// still has the plain signature that Maker requires.
template <GrowingFieldKind kind>
std::shared_ptr<const ReactionEffect> MakeField(const Engine::Json& json) {
    auto effect = std::make_shared<GrowingFieldEffect>(kind);
    from_json(json, static_cast<ReactionEffect&>(*effect));
    effect->Read(json);
    return effect;
}

using Maker = std::shared_ptr<const ReactionEffect> (*)(const Engine::Json&);
// A new kind needs a row here, and its name must match the JSON text exactly, including case.
constexpr std::pair<std::string_view, Maker> kKinds[] = {
    {"QuenchEffect", &Make<QuenchEffect>},
    {"FreezeEffect", &Make<FreezeEffect>},
    {"ReactionDebuffEffect", &Make<ReactionDebuffEffect>},
    {"LandslideEffect", &Make<LandslideEffect>},
    {"EruptionEffect", &Make<EruptionEffect>},
    {"IgniteEffect", &MakeField<GrowingFieldKind::Ignite>},
    {"BlazeEffect", &MakeField<GrowingFieldKind::Blaze>},
    {"GaleEffect", &MakeField<GrowingFieldKind::Gale>},
    {"SandstormEffect", &MakeField<GrowingFieldKind::Sandstorm>},
    {"QuicksandEffect", &Make<QuicksandEffect>},
    {"ErodeEffect", &Make<ErodeEffect>},
};

}  // namespace

std::shared_ptr<const ReactionEffect> ReactionEffect::FromJson(const Engine::Json& json) {
    if (json.is_null()) return nullptr;
    Engine::JsonDetail::ExpectObject(json);
    const std::string kind = Engine::DesignerField(json, "kind", std::string());
    for (const auto& [name, make] : kKinds)
        if (name == kind) return make(json);
    // An unknown kind does not stop the loading: the caller gets none and goes on without an
    // effect.
    Engine::Log::Error("Unknown reaction effect kind: {}", kind);
    return nullptr;
}

Engine::Vec3 ReactionEffect::AimPoint(const ElementHandler& target) {
    if (const IRangedEntity* ranged = target.RangedEntity()) return ranged->GetRangedTarget();
    return target.object().position();
}

float ReactionEffect::FieldElementChance(float baseChance, const EntityStats& caster, const EntityStats& target) {
    // Designer data keeps DEF + RES positive; a zero sum must not make the chance infinite.
    const float defence = std::max(target.StatValue(Stats::DEF) + target.StatValue(Stats::RES), 1.f);
    // With base 0.1, MAG 30 and ATK 20 against DEF 15 and RES 10, this is 0.1 + 2 * 50 / 25 / 100
    // = 0.14. The result is not clamped, so strong casters can push it above 1.
    return baseChance + 2.f * (caster.StatValue(Stats::MAG) + caster.StatValue(Stats::ATK)) / defence / 100.f;
}

Engine::Object* ReactionEffect::TakeFromPool(std::string_view key, Engine::Vec3 position) {
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    if (!pools) return nullptr;
    // The pool hands out a component; its object is returned so that callers can look up the
    // component they need. They must be ready for null.
    Engine::Component* c = pools->GetFromPool(key, position);
    return c ? &c->object() : nullptr;
}

void ReactionEffect::PlaySound(const Foundation::SoundEffectSO* sound, Engine::Vec3 position) {
    if (!sound || sound->soundEffectClip.empty()) return;
    if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(sound, position);
}

void ReactionEffect::PlayFlatSound(const Foundation::SoundEffectSO* sound) {
    if (!sound || sound->soundEffectClip.empty()) return;
    if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(sound);
}

Engine::RoutineHandle ReactionEffect::PlaySoundOnLoop(Engine::Component& owner, const Foundation::SoundEffectSO* sound,
                                                      Engine::Vec3 position) {
    Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance();
    // A sound not marked as looping is not played once instead: nothing starts and the handle is
    // empty.
    if (!sounds || !sound || sound->soundEffectClip.empty() || !sound->soundEffectLoop) return {};
    // The routine belongs to the owner, so hiding a pooled object also ends its loop.
    return Engine::Routines::Start(owner, sounds->PlaySoundEffectOnLoop(sound, position), {.killOnDisable = true});
}

// The remainder is dropped: 19 damage reports 1 point, and 9 reports 0 but still raises the event.
void ReactionEffect::ReportPoints(int damageAmount) { Foundation::GameStaticEvents::InvokePointsScoredEvent(damageAmount / 10); }

}  // namespace Duskreach::Combat
