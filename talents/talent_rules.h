#pragma once
// The rules the talents share: their chance (a real draw in [0, 100] that lands when it does not
// exceed the chance), whole amounts (ties to even unless a talent truncates), percent of a
// maximum, who counts as the player, the enemies an area query finds, the decaying shield, and
// their sounds and impacts.
#include "combat/damage_calculator.h"
#include "combat/damage_parameters.h"
#include "combat/enemy_entity.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/damage_result.h"

#include <span>
#include <vector>

namespace Duskreach::Engine {
class Collider;
class Object;
class World;
}  // namespace Duskreach::Engine
namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Combat {
class CombatEvents;
class EnemyEntity;
class EntityStats;
class Health;
}  // namespace Duskreach::Combat
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Glyphs::Effects {

bool TalentChance(float chancePercent);
int RoundHalfEven(float value);
int Truncate(float value);
inline float PercentOf(float percent, float amount) { return percent * amount / 100.f; }
float PercentOfMaxHp(const Player::Character& character, float percent);
float PercentOfMaxMp(const Player::Character& character, float percent);
float HealthFraction(const Player::Character& character);

// The object of the applier, destroyer or caster carries the tag "Player".
bool IsPlayer(const Combat::EntityStats* stats);
// The enemy on that object when its Health lives; none otherwise.
Combat::EnemyEntity* LiveEnemyOn(const Engine::Object& object);
Combat::EnemyEntity* LiveEnemyOf(const Combat::EntityStats* stats);
// The boss tier, which several talents spare.
bool IsBossTier(const Combat::EnemyEntity& enemy);
bool IsAlive(const Combat::Health* health);

// Colliders within radius of centre on the mask: at most the buffer's size, nearest first.
std::span<Engine::Collider*> OverlapInto(Engine::World& world, Engine::Vec3 centre, float radius, Engine::LayerMask mask,
                                         std::span<Engine::Collider*> buffer);
std::vector<Engine::Collider*> OverlapAll(Engine::World& world, Engine::Vec3 centre, float radius, Engine::LayerMask mask);

// Area damage: every trigger collider whose object carries a live enemy takes a hit of the
// damage formula, once per collider. Calls dealt(enemy, hit) after each landed hit.
template <class Dealt>
void StrikeArea(std::span<Engine::Collider* const> colliders, const Combat::DamageParameters& parameters,
                Combat::EntityStats* caster, Dealt&& dealt);
void StrikeArea(std::span<Engine::Collider* const> colliders, const Combat::DamageParameters& parameters, Combat::EntityStats* caster);

// A hit the talent builds itself: no ranged, critical or contact flag.
Combat::DamageResult BuiltDamage(Combat::EntityStats* caster, Combat::EntityStats* target, int amount, Combat::DamageType type);
// Straight to the target's Health: it feeds no other on-hit effect.
void Strike(Combat::Health& health, const Combat::DamageResult& hit);

// Raises the shield by amount, waits startDecay seconds, then lowers the character's whole shield
// evenly to 0 over decayDuration seconds and announces its fall.
Engine::Routine DecayingShield(Engine::Handle<Combat::Health> health, Engine::Handle<Combat::CombatEvents> hub, int amount,
                               float startDecay, float decayDuration);

void PlaySound(const Foundation::SoundEffectSO* sound);
void PlaySoundAt(const Foundation::SoundEffectSO* sound, Engine::Vec3 position);
void PlayImpact(const Abilities::ImpactEffectSO* impact, Engine::Vec3 position);
// Where ranged attacks aim at the enemy; its position without a ranged target.
Engine::Vec3 AimPoint(const Combat::EnemyEntity& enemy);

}  // namespace Duskreach::Glyphs::Effects

namespace Duskreach::Glyphs::Effects {


template <class Dealt>
void StrikeArea(std::span<Engine::Collider* const> colliders, const Combat::DamageParameters& parameters,
                Combat::EntityStats* caster, Dealt&& dealt) {
    for (Engine::Collider* collider : colliders) {
        if (!collider || !collider->isTrigger()) continue;
        Combat::EnemyEntity* enemy = LiveEnemyOn(collider->object());
        if (!enemy) continue;
        Combat::Health* health = enemy->health.get();
        const Combat::DamageResult hit = Combat::DamageCalculator::CalculateDamage(parameters, caster, enemy->entityStats.get());
        Strike(*health, hit);
        dealt(*enemy, hit);
    }
}

}  // namespace Duskreach::Glyphs::Effects

namespace Duskreach::Glyphs::Effects {

// Adds the hit to the charge within [0, threshold]; true (and the charge back at 0) when it is
// full. A threshold of 0 is full at every hit.
inline bool ChargeFills(int& charge, int hit, int threshold) {
    const long long sum = static_cast<long long>(charge) + hit;
    charge = static_cast<int>(sum < 0 ? 0 : (sum > threshold ? threshold : sum));
    if (charge != threshold) return false;
    charge = 0;
    return true;
}

}  // namespace Duskreach::Glyphs::Effects

namespace Duskreach::Combat {
class Element;
enum class ElementType : int;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

// An element of that type applied by the player.
bool AppliedByPlayer(const Combat::Element* element, const Combat::EntityStats* applier, Combat::ElementType type);

}  // namespace Duskreach::Glyphs::Effects
