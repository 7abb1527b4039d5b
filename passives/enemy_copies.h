#pragma once
// The per-enemy copies of a class mark handler, on a child of the enemy's object: one fresh copy
// per spawn, the last spawn's thrown away, or the last spawn's made new again.
#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <string>

namespace Duskreach::Passives {

// The live copy of kind C on the enemy's direct children; none when it has none.
template <class C>
C* EnemyCopy(const Engine::Object& enemy) {
    for (Engine::Object* child : enemy.children())
        if (!child->destroying())
            if (C* c = child->GetComponent<C>()) return c;
    return nullptr;
}

// Throws away the enemy's earlier copies of kind C and makes a new one.
template <class C>
C& NewEnemyCopy(Engine::Object& enemy, const std::string& name, Engine::Vec3 localPosition = {}) {
    for (Engine::Object* child : enemy.children())
        if (!child->destroying() && child->GetComponent<C>()) enemy.world().Destroy(*child);
    Engine::Object& copy = enemy.world().CreateObject(name, &enemy);
    copy.SetLocalPosition(localPosition);
    return copy.AddComponent<C>();
}

// The enemy's copy of kind C for a new spawn: the one its body kept from an earlier life when
// that one is idle (it hears nothing since the body was switched off), else a new one.
template <class C>
C& ReusedEnemyCopy(Engine::Object& enemy, const char* name, Engine::Vec3 localPosition = {}) {
    if (C* kept = EnemyCopy<C>(enemy); kept && kept->Idle()) {
        kept->object().SetLocalPosition(localPosition);
        return *kept;
    }
    return NewEnemyCopy<C>(enemy, name, localPosition);
}

inline bool EnemyDead(const Combat::EnemyEntity& enemy) {
    const Combat::Health* health = enemy.health.get();
    return !health || health->IsDead();
}

inline Combat::CombatEvents* HubOf(const Combat::EnemyEntity& enemy) { return enemy.object().GetComponent<Combat::CombatEvents>(); }

}  // namespace Duskreach::Passives
