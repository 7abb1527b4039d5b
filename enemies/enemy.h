#pragma once
// The root component of a pooled enemy; an entity carrying an Enemy is an enemy to the combat
// model, which finds it next to a struck Health to report the hit game-wide.
#include "combat/enemy_entity.h"

namespace Duskreach::Enemies {

class EnemyDetailsSO;

class Enemy : public Combat::EnemyEntity {
public:
    // The kind this enemy was last set up as; none before its first spawn.
    const EnemyDetailsSO* details = nullptr;

    Engine::Handle<Enemy> AsEnemy() override { return this; }
};

}  // namespace Duskreach::Enemies
