/*
 * Builds the kit's body without its enemy double, then adds a real enemy and a recording AI when
 * one is wanted.
 */
#include "support/enemy_body.h"

namespace Duskreach::Testing {

Combat::ElementHandler& AddEnemyBody(FightingEntity& entity, const ElementKit& kit, const BodyDef& def) {
    BodyDef plain = def;
    // Keeps the double off, so the object has one enemy component, not two.
    plain.enemy = false;
    Combat::ElementHandler& handler = AddBody(entity, kit, plain);
    if (def.enemy) {
        Engine::Object& o = *entity.object;
        auto& enemy = o.AddComponent<Enemies::Enemy>();
        enemy.health = entity.health;
        enemy.entityStats = entity.stats;
        enemy.elementHandler = &handler;
        o.AddComponent<EnemyAIDouble>();
    }
    return handler;
}

}  // namespace Duskreach::Testing
