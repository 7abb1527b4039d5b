/*
 * Gives the enemy effects null-tolerant lookups from an object to its enemy or health, a filter
 * from colliders to living entities, and sound and mask helpers. The lookups build on one another:
 * LiveEnemyOf goes through EnemyOf, and DistinctLivingEntities through HealthBehind. Nothing here
 * keeps state between calls.
 */
#include "enemies/effects/effect_support.h"

#include "abilities/targeting/targeting_strategy.h"
#include "combat/health.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "foundation/shared/settings_type.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "foundation/settings/setting_queries.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Enemies::Effects {

// Working from the floor keeps ties right below zero too: -2.5 has floor -3 and diff 0.5, and as
// -3 is odd the result is -2. For 2.5 the floor 2 is even, so it stays 2.
int RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    double result = floor;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) result = floor + 1.0;
    return static_cast<int>(result);
}

Engine::Physics& PhysicsOf(const Engine::Object& object) { return object.world().GetService<Engine::Physics>(); }

Enemy* EnemyOf(Engine::Object* object) { return object ? object->GetComponent<Enemy>() : nullptr; }

// Asks Enemy::IsDead, which also turns true once EnemyDestroyed has run, whereas IsAlive below
// looks at the health alone.
Enemy* LiveEnemyOf(Engine::Object* object) {
    Enemy* enemy = EnemyOf(object);
    return enemy && !enemy->IsDead() ? enemy : nullptr;
}

Combat::Health* HealthOf(Engine::Object* object) { return object ? object->GetComponent<Combat::Health>() : nullptr; }

// An object without a health counts as not alive, the same as a missing object.
bool IsAlive(Engine::Object* object) {
    const Combat::Health* health = HealthOf(object);
    return health && !health->IsDead();
}

Combat::Health* HealthBehind(const Engine::Collider& collider) {
    for (Engine::Object* o = &collider.object(); o; o = o->parent())
        if (auto* health = o->GetComponent<Combat::Health>()) return health;
    return nullptr;
}

// The kind test drops single colliders, not entities: an entity whose body collider is skipped
// under Triggers is still found through a trigger of its own. The linear search keeps the order of
// discovery, which a sorted set of pointers would lose.
std::vector<Combat::Health*> DistinctLivingEntities(std::span<Engine::Collider* const> colliders, ColliderKind kind) {
    std::vector<Combat::Health*> found;
    for (Engine::Collider* c : colliders) {
        if (!c) continue;
        if (kind == ColliderKind::Triggers && !c->isTrigger()) continue;
        if (kind == ColliderKind::Bodies && c->isTrigger()) continue;
        Combat::Health* health = HealthBehind(*c);
        if (!health || health->IsDead()) continue;
        if (std::find(found.begin(), found.end(), health) == found.end()) found.push_back(health);
    }
    return found;
}

void PlaySound(const std::optional<Foundation::SoundEffectSO>& sound, Engine::Vec3 position) {
    if (!sound) return;
    if (auto* manager = Foundation::SoundEffectManager::Instance()) manager->PlaySoundEffect(&*sound, position);
}

// The setting gates only this call; PlaySound by itself plays whatever the setting says.
void PlayAttackSound(const std::optional<Foundation::SoundEffectSO>& sound, Engine::Vec3 position) {
    if (sound && Foundation::IsOn(Foundation::SettingsType::PlayEnemyAttacksSfx)) PlaySound(sound, position);
}

Engine::LayerMask ReadMask(const Engine::Json& data, const char* member, Engine::LayerMask fallback) {
    return Abilities::Targeting::ReadLayerMask(data, member, fallback);
}

}  // namespace Duskreach::Enemies::Effects
