/*
 * Holds the steps enemy attacks share around a hit: rolling an element, dealing the hit, reading a
 * vector and taking a pooled object. An element from RollElement can be handed straight to
 * ApplyHit, where null stands for no element. The functions keep no state of their own.
 */
#include "enemies/effects/enemy_attack_rules.h"

#include "engine/core/chance.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/damage_source.h"
#include "combat/utils.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "foundation/pools/pool_manager.h"

namespace Duskreach::Enemies::Effects {

// With apply off the function returns before the roll, so no random draw is used up.
const Combat::Element* RollElement(bool apply, Combat::ElementType type, float chance) {
    if (!apply || !Engine::RollWholePercent(chance)) return nullptr;
    return Combat::Utils::GetElement(type);
}

// Damage and conditions are independent: a null damage still lets the conditions land. Damage is
// dealt to the collider itself, while the conditions need a hub on its root object and are dropped
// without one.
void ApplyHit(const Engine::Collider& collider, Combat::EntityStats* caster, const Combat::DamageParameters* damage,
              const Combat::Element* element, const Combat::ConditionParameters* conditions) {
    if (damage) Combat::DamageSource::DealDamage(collider, caster, *damage, element, true);
    if (!conditions) return;
    if (auto* hub = collider.object().root().GetComponent<Combat::CombatEvents>())
        conditions->ApplyStateConditionEffect(hub, caster);
}

// Two numbers reset z instead of keeping it: [3, 4] read over (1, 2, 5) gives (3, 4, 0).
void ReadVec3(const Engine::Json& data, const char* member, Engine::Vec3& value) {
    auto it = data.find(member);
    if (it == data.end() || !it->is_array() || it->size() < 2) return;
    value = {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : 0.f};
}

Engine::Component* TakePooled(std::string_view key, Engine::Vec3 position, float rotationZ) {
    if (key.empty()) return nullptr;
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    return pools ? pools->GetFromPool(key, position, rotationZ) : nullptr;
}

bool UserIsLivingEnemy(const Engine::Object* user) {
    const Enemy* enemy = user ? user->GetComponent<Enemy>() : nullptr;
    return enemy && !enemy->IsDead();
}

}  // namespace Duskreach::Enemies::Effects
