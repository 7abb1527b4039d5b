#pragma once
// The one strike the area effects share: at a point, a visual and a sound, then after a short
// delay every ground hit box inside the strike's circle (or, on the tilted ground, its ellipse)
// takes the damage and the conditions, and optionally a damage zone is left on the spot.
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"
#include "engine/save/json.h"
#include "foundation/resources/sound_effect_so.h"

#include <memory>
#include <optional>
#include <string>

namespace Duskreach::Combat {
class ConditionParameters;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Enemies::Effects {

// How the element of a strike is rolled: a real draw in [0, 100] at most the chance, or an
// integer draw 0..99 at most it.
enum class ElementRoll { Real, Integer };

struct DamageZoneSettings {
    bool hasDamageZone = false;
    float damageZoneDuration = 0.f;
    float damageZoneSpawnDelay = 0.f;
    std::string damageZoneKey;
    float contactCooldown = 1.f;
    bool damageOnContact = true;
    Combat::DamageParameters damageZoneParameters;
    bool applyElementDmgZn = false;
    Combat::ElementType dmgZnElementType = Combat::ElementType::Ignis;
    float chanceToApplyDmgZnElement = 0.f;
    bool applyConditionsDmgZn = false;
    std::shared_ptr<const Combat::ConditionParameters> dmgZnConditionParameters;

    // The zone group; keyMember names the pool-key field ("damageZoneKey" or "damageZonePoolKey").
    void Read(const Engine::Json& data, const char* keyMember);
};

struct StrikeSettings {
    std::string visualKey;
    float visualScale = 1.f;
    std::optional<Foundation::SoundEffectSO> sound;
    float effectsDelay = 0.f;
    float radius = 1.f;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    bool ellipse = true;
    // At most this many colliders examined per strike; 0 for all.
    int maxColliders = 0;
    bool dealsDamage = true;
    Combat::DamageParameters damage;
    bool applyElement = false;
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    float elementChance = 0.f;
    ElementRoll roll = ElementRoll::Integer;
    bool applyConditions = false;
    std::shared_ptr<const Combat::ConditionParameters> conditions;
    DamageZoneSettings zone;
};

// Whether a hit at point counts for a strike of that radius at centre.
bool StrikeCovers(Engine::Vec3 centre, Engine::Vec3 point, float radius, bool ellipse);
bool RollElement(ElementRoll roll, float chance);

// The strike at the point, once its telegraph has run out: visual, sound, the effects delay,
// then the hits; returns through the routine. Runs to its end even if the caster dies.
Engine::Routine StrikeAt(Engine::Handle<Combat::EntityStats> caster, Engine::Vec3 point, StrikeSettings settings,
                         Engine::ObjectHandle zoneTarget);
// One strike of a move that lands many: its own telegraph for the charge time (when shown), then
// the strike at the point. Ends early, with no hits, once the caster is gone.
struct ChargedStrike {
    bool showIndicator = true;
    std::string indicatorPoolKey;
    std::string indicatorMaterial;
    float chargeTime = 0.f;
};
Engine::Routine ChargedStrikeAt(Engine::Handle<Combat::EntityStats> caster, Engine::Vec3 point, ChargedStrike charge,
                                StrikeSettings settings, Engine::ObjectHandle zoneTarget);
// The hits alone, at once: how many ground hit boxes were struck.
int StrikeHits(Combat::EntityStats* caster, Engine::Vec3 point, const StrikeSettings& settings);

// Reads a condition bundle member; none when absent.
std::shared_ptr<const Combat::ConditionParameters> ReadConditions(const Engine::Json& data, const char* member);

}  // namespace Duskreach::Enemies::Effects
