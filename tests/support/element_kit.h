#pragma once
// Elements, reactions and bodies for tests of the element and damage paths: four plain
// elements, a reaction for each ordered pair (named after the pair, with a chosen damage type),
// and the parts that make a FightingEntity something a hitbox or a contact can strike. The
// biome keeper whose affinities favour reactions comes with it.
#include "combat/contact_damage_receiver.h"
#include "combat/element.h"
#include "combat/element_effect.h"
#include "combat/element_handler.h"
#include "combat/reaction.h"
#include "dungeon/biome_manager.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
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
    bool enemy = true;      // an Enemy and an EnemyAIDouble
    bool trigger = true;    // the hurtbox collider is a trigger
    float radius = 0.4f;
    const char* layer = "Enemy";
};

// Adds an element handler (using the kit's table), a contact receiver, and a collider at the
// position; enemies also get an Enemy and an EnemyAIDouble.
Combat::ElementHandler& AddBody(FightingEntity& entity, const ElementKit& kit, const BodyDef& def = {});

}  // namespace Duskreach::Testing
