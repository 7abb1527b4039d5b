#pragma once
// An enemy as the combat model meets it: a struck Health with one of these beside it belongs to
// an enemy, whose hits are then reported game-wide, and combat reaches the enemy's vitals through
// the siblings it caches. Enemies::Enemy, the enemy's root component, is the one implementation.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::Combat {

class Health;
class EntityStats;
class ElementHandler;

class EnemyEntity : public Engine::Component {
public:
    Engine::Handle<Health> health;
    Engine::Handle<EntityStats> entityStats;
    Engine::Handle<ElementHandler> elementHandler;

    // The enemy as the game-wide events carry it.
    virtual Engine::Handle<Enemies::Enemy> AsEnemy() = 0;
    // Still fading in after its spawn: not yet a target.
    virtual bool MaterializingNow() const { return false; }
};

// The same for an entity that may not be an enemy: none for none.
inline Engine::Handle<Enemies::Enemy> AsEnemy(EnemyEntity* entity) { return entity ? entity->AsEnemy() : nullptr; }

}  // namespace Duskreach::Combat
