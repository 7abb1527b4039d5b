#pragma once
// The root component of a pooled enemy; an entity carrying an Enemy is an enemy to the combat
// model, which finds it next to a struck Health to report the hit game-wide.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Combat {
class Health;
class EntityStats;
class ElementHandler;
}  // namespace Duskreach::Combat

namespace Duskreach::Enemies {

class EnemyDetailsSO;

class Enemy : public Engine::Component {
public:
    Engine::Handle<Combat::Health> health;
    Engine::Handle<Combat::EntityStats> entityStats;
    Engine::Handle<Combat::ElementHandler> elementHandler;
    // The kind this enemy was last set up as; none before its first spawn.
    const EnemyDetailsSO* details = nullptr;
};

}  // namespace Duskreach::Enemies
