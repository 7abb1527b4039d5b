#pragma once
// Elements, reactions and bodies for tests of the element and damage paths: four plain
// elements, a reaction for each ordered pair (named after the pair, with a chosen damage type),
// and the parts that make a FightingEntity something a hitbox or a contact can strike. Combat
// only: an enemy body is an EnemyDouble (support/enemy_body.h builds real enemies).
#include "combat/contact_damage_receiver.h"
#include "combat/element.h"
#include "combat/element_effect.h"
#include "combat/element_handler.h"
#include "combat/reaction.h"
#include "combat/enemy_entity.h"
#include "engine/core/math.h"
#include "engine/physics/shape_colliders.h"
#include "support/fighting_entity.h"

#include <array>
#include <memory>
#include <vector>

namespace Duskreach::Testing {

// Counts its runs and records who it ran for.
class CountingElementEffect : public Combat::ElementEffect {
public:
    mutable int runs = 0;
    mutable Combat::ElementHandler* lastApplier = nullptr;
    void ApplyElementEffect(Combat::ElementHandler* applier, Combat::ElementHandler* target) const override;
};

// An enemy as combat meets it, with no enemy behind it: the game-wide events carry no enemy.
class EnemyDouble : public Combat::EnemyEntity {
public:
    Engine::Handle<Enemies::Enemy> AsEnemy() override { return {}; }
};

struct ElementKit {
    ElementKit();
    std::array<Combat::Element, 4> elements;
    // reactions[reactant][reagent]; the same-element entries are unused.
    std::array<std::array<Combat::Reaction, 4>, 4> reactions;
    Combat::ReactionTable table;

    const Combat::Element* Get(Combat::ElementType type) const { return &elements[static_cast<std::size_t>(type)]; }
    Combat::Reaction& ReactionOf(Combat::ElementType reactant, Combat::ElementType reagent) {
        return reactions[static_cast<std::size_t>(reactant)][static_cast<std::size_t>(reagent)];
    }
};

struct BodyDef {
    Engine::Vec2 position{};
    bool enemy = true;      // an EnemyDouble
    bool trigger = true;    // the hurtbox collider is a trigger
    float radius = 0.4f;
    const char* layer = "Enemy";
};

// Adds an element handler (using the kit's table), a contact receiver, and a collider at the
// position; enemies also get an EnemyDouble.
Combat::ElementHandler& AddBody(FightingEntity& entity, const ElementKit& kit, const BodyDef& def = {});

}  // namespace Duskreach::Testing
