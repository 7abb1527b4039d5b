/*
 * Holds the small calculations, checks and area queries that talents build their effects from.
 * Most are stateless helpers that accept a missing component or asset and answer with 0, false,
 * null or no action, so callers need not test first. An area talent typically passes the colliders
 * of an overlap query to StrikeArea, which relies on LiveEnemyOn to pick its targets.
 * DecayingShield is the one routine here and runs over many frames.
 */
#include "talents/talent_rules.h"

#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/impact_effect_so.h"
#include "combat/mana.h"
#include "combat/ranged_entity.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "enemies/enemy.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/settings.h"
#include "player/character.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Glyphs::Effects {

// A chance of 100 lands on every draw in the range, and a draw of exactly 0 lands even at a chance
// of 0.
bool TalentChance(float chancePercent) { return Engine::Random::Range(0.f, 100.f) <= chancePercent; }

int RoundHalfEven(float value) {
    // Converting an infinity or NaN to int is undefined in C++, so these become 0.
    if (!std::isfinite(value)) return 0;
    // In the default rounding mode nearbyint takes ties to the even number: 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(value));
}

// Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. Infinities and NaN give 0, as in RoundHalfEven.
int Truncate(float value) { return std::isfinite(value) ? static_cast<int>(value) : 0; }

// 5 percent of a maximum of 240 gives 12. The result stays a float, so the caller chooses between
// rounding and truncating.
float PercentOfMaxHp(const Player::Character& character, float percent) {
    const Combat::Health* health = character.health.get();
    return health ? PercentOf(percent, static_cast<float>(health->GetMaxHP())) : 0.f;
}

float PercentOfMaxMp(const Player::Character& character, float percent) {
    const Combat::Mana* mana = character.mana.get();
    return mana ? PercentOf(percent, static_cast<float>(mana->GetMaxMp())) : 0.f;
}

float HealthFraction(const Player::Character& character) {
    const Combat::Health* health = character.health.get();
    return health ? health->GetHealthPercent() : 0.f;
}

bool IsPlayer(const Combat::EntityStats* stats) { return stats && stats->object().CompareTag(Foundation::Settings::playerTag); }

bool IsAlive(const Combat::Health* health) { return health && !health->IsDead(); }

// A returned enemy has a Health that is present and alive; StrikeArea uses that pointer without
// testing it again.
Combat::EnemyEntity* LiveEnemyOn(const Engine::Object& object) {
    Combat::EnemyEntity* enemy = object.GetComponent<Combat::EnemyEntity>();
    return enemy && IsAlive(enemy->health.get()) ? enemy : nullptr;
}

Combat::EnemyEntity* LiveEnemyOf(const Combat::EntityStats* stats) { return stats ? LiveEnemyOn(stats->object()) : nullptr; }

// The tier sits on the Enemy component beside the EnemyEntity; an object without that component
// does not count as a boss.
bool IsBossTier(const Combat::EnemyEntity& enemy) {
    const Enemies::Enemy* body = enemy.object().GetComponent<Enemies::Enemy>();
    return body && body->GetEnemyTier() == Enemies::EnemyTier::Tier0;
}

std::span<Engine::Collider*> OverlapInto(Engine::World& world, Engine::Vec3 centre, float radius, Engine::LayerMask mask,
                                         std::span<Engine::Collider*> buffer) {
    const int found = world.GetService<Engine::Physics>().OverlapCircle({centre.x, centre.y}, radius, buffer, mask);
    // The clamp keeps the span inside the buffer: a count of 20 for 16 places gives 16, a negative
    // one gives an empty span. The span points into the caller's buffer and is valid as long as
    // that is.
    return buffer.first(static_cast<std::size_t>(std::clamp(found, 0, static_cast<int>(buffer.size()))));
}

std::vector<Engine::Collider*> OverlapAll(Engine::World& world, Engine::Vec3 centre, float radius, Engine::LayerMask mask) {
    return world.GetService<Engine::Physics>().OverlapCircleAll({centre.x, centre.y}, radius, mask);
}

// Goes through the template with a callback that does nothing, so both forms strike by the same
// rules.
void StrikeArea(std::span<Engine::Collider* const> colliders, const Combat::DamageParameters& parameters, Combat::EntityStats* caster) {
    StrikeArea(colliders, parameters, caster, [](Combat::EnemyEntity&, const Combat::DamageResult&) {});
}

Combat::DamageResult BuiltDamage(Combat::EntityStats* caster, Combat::EntityStats* target, int amount, Combat::DamageType type) {
    return Combat::DamageResult(caster, target, amount, type, false, false, false);
}

void Strike(Combat::Health& health, const Combat::DamageResult& hit) { health.TakeDamage(hit); }

Engine::Routine DecayingShield(Engine::Handle<Combat::Health> health, Engine::Handle<Combat::CombatEvents> hub, int amount,
                               float startDecay, float decayDuration) {
    if (Combat::CombatEvents* h = hub.get()) h->InvokeShieldRaisedEvent(amount);
    co_await Engine::WaitSeconds(startDecay);
    const float decayStart = Engine::Time::time();
    const Combat::Health* first = health.get();
    if (!first) co_return;
    // Read after the wait, so the decay starts from whatever shield is left by then, including
    // what other sources added.
    const float s0 = static_cast<float>(first->GetCurrentShield());
    while (true) {
        // The Health may be destroyed between frames, so it is fetched again in each pass; if it
        // is gone, the routine ends without announcing a fall.
        Combat::Health* h = health.get();
        if (!h) co_return;
        // Reached the frame after the decay took the last points, or sooner when something else
        // emptied the shield.
        if (h->GetCurrentShield() <= 0) {
            if (Combat::CombatEvents* e = hub.get()) e->InvokeShieldFallenEvent();
            co_return;
        }
        // A decayDuration of 0 goes straight to the end, since dividing by it would give no usable
        // progress.
        const float t = decayDuration > 0.f ? std::clamp((Engine::Time::time() - decayStart) / decayDuration, 0.f, 1.f) : 1.f;
        // From 100 over 4 seconds the target is 75 after 1 second and 50 after 2. Aiming at a
        // target computed from the start keeps rounding errors from adding up over the frames.
        const int target = RoundHalfEven(s0 + (0.f - s0) * t);
        h->ShieldDecay(h->GetCurrentShield() - target);
        co_await Engine::NextFrame();
    }
}

void PlaySound(const Foundation::SoundEffectSO* sound) {
    if (!sound) return;
    // With no manager instance the sound is skipped.
    if (Foundation::SoundEffectManager* m = Foundation::SoundEffectManager::Instance()) m->PlaySoundEffect(sound);
}

void PlaySoundAt(const Foundation::SoundEffectSO* sound, Engine::Vec3 position) {
    if (!sound) return;
    if (Foundation::SoundEffectManager* m = Foundation::SoundEffectManager::Instance()) m->PlaySoundEffect(sound, position);
}

void PlayImpact(const Abilities::ImpactEffectSO* impact, Engine::Vec3 position) {
    if (impact) impact->PlayImpactVfx(position);
}

Engine::Vec3 AimPoint(const Combat::EnemyEntity& enemy) {
    if (const Combat::IRangedEntity* ranged = enemy.object().GetComponent<Combat::IRangedEntity>()) return ranged->GetRangedTarget();
    return enemy.object().position();
}

}  // namespace Duskreach::Glyphs::Effects

#include "combat/element.h"

namespace Duskreach::Glyphs::Effects {

// The element is tested before its type is read, and a null applier fails inside IsPlayer. Reading
// the type needs the full Element class, which the header just declares.
bool AppliedByPlayer(const Combat::Element* element, const Combat::EntityStats* applier, Combat::ElementType type) {
    return element && element->elementType == type && IsPlayer(applier);
}

}  // namespace Duskreach::Glyphs::Effects
