#pragma once
// Real enemies for tests of combat with the enemy folder behind it: the element kit's bodies
// with an Enemies::Enemy and an EnemyAI double that records its pushes.
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "support/element_kit.h"

#include <vector>

namespace Duskreach::Testing {

// Records the pushes it is given.
class EnemyAIDouble : public Enemies::EnemyAI {
public:
    struct Push {
        float duration;
        float force;
        Engine::Vec3 source;
        bool ignoreImmunity;
    };
    std::vector<Push> pushes;
    void GetKnockedBack(float duration, float force, Engine::Vec3 source, bool ignoreImmunity) override {
        pushes.push_back({duration, force, source, ignoreImmunity});
    }
};

// AddBody, but an enemy body gets an Enemies::Enemy and an EnemyAIDouble.
Combat::ElementHandler& AddEnemyBody(FightingEntity& entity, const ElementKit& kit, const BodyDef& def = {});

}  // namespace Duskreach::Testing
