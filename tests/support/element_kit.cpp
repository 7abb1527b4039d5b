/*
 * Fills four plain elements with a reaction for each ordered pair, and dresses a fighting entity
 * so that a hit or a contact can reach it. The reactions lie in the kit's own array and the table
 * is given their addresses; each body's handler in turn points at that table. So the kit must stay
 * where it is for as long as its bodies are in use.
 */
#include "support/element_kit.h"

#include "engine/physics/layer_mask.h"
#include "engine/core/object.h"

namespace Duskreach::Testing {

using namespace Combat;

void CountingElementEffect::ApplyElementEffect(ElementHandler* applier, ElementHandler* /*target*/) const {
    ++runs;
    lastApplier = applier;
}

ElementKit::ElementKit() {
    for (int i = 0; i < 4; ++i) {
        Element& e = elements[static_cast<std::size_t>(i)];
        e.elementType = static_cast<ElementType>(i);
        e.elementDuration = 4.f;
    }
    // Rows are the reactant and columns the reagent, so order counts: [0][1] is Vaporize but
    // [1][0] is Quench.
    const ReactionType byPair[4][4] = {
        {ReactionType::None, ReactionType::Vaporize, ReactionType::Eruption, ReactionType::Blaze},
        {ReactionType::Quench, ReactionType::None, ReactionType::Quicksand, ReactionType::Freeze},
        {ReactionType::Melt, ReactionType::Landslide, ReactionType::None, ReactionType::Sandstorm},
        {ReactionType::Ignite, ReactionType::Gale, ReactionType::Erode, ReactionType::None},
    };
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            // A same-element pair gets no table entry, and its Reaction keeps its defaults.
            if (a == b) continue;
            Reaction& r = reactions[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            r.reactionType = byPair[a][b];
            r.reactionName = "Pair" + std::to_string(a) + std::to_string(b);
            r.reactionDamage.damageType = DamageType::Physical;  // no damage of its own
            table.Set(static_cast<ElementType>(a), static_cast<ElementType>(b), &r);
        }
}

ElementHandler& AddBody(FightingEntity& entity, const ElementKit& kit, const BodyDef& def) {
    Engine::Object& o = *entity.object;
    o.SetPosition(def.position);
    o.SetLayer(Engine::LayerMask::NameToLayer(def.layer));
    EnemyEntity* enemy = def.enemy ? &o.AddComponent<EnemyDouble>() : nullptr;
    if (enemy) {
        enemy->health = entity.health;
        enemy->entityStats = entity.stats;
    }
    o.AddComponent<ContactDamageReceiver>();
    o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = def.radius, .isTrigger = def.trigger});
    auto& handler = o.AddComponent<ElementHandler>();
    handler.reactionResult = &kit.table;
    // Linked last, because the handler does not exist yet when the other links are set.
    if (enemy) enemy->elementHandler = &handler;
    return handler;
}

}  // namespace Duskreach::Testing
