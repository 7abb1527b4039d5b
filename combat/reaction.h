#pragma once
// A reaction: what two different elements do when the second meets the first on an entity.
// Its damage record's type decides the damage: Reagent turns the hit that carried the reagent
// into reagent damage (its damage source converts it), Reaction deals this record itself, any
// other type deals none. The twelve ordered pairs of the four elements each name a reaction.
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "combat/reaction_effect.h"
#include "foundation/shared/reaction_type.h"
#include "engine/save/json.h"
#include "engine/core/math.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Combat {

class Reaction {
public:
    std::string reactionName;
    ReactionType reactionType = ReactionType::None;
    DamageParameters reactionDamage;
    Engine::Color reactionColor{};
    // None when the reaction has no effect of its own (Vaporize, Melt).
    std::shared_ptr<const ReactionEffect> reactionEffect;
};

void from_json(const Engine::Json& json, Reaction& reaction);

// The reaction of each ordered pair (reactant, reagent).
class ReactionTable {
public:
    const Reaction* Get(ElementType reactant, ElementType reagent) const;
    void Set(ElementType reactant, ElementType reagent, const Reaction* reaction);
    int size() const;

private:
    static constexpr int kTypes = 5;
    std::array<const Reaction*, kTypes * kTypes> table_{};
};

struct ElementCombination {
    ElementType reactantType = ElementType::None;
    ElementType reagentType = ElementType::None;
    std::shared_ptr<const Reaction> reaction;
};

// The designer list of combinations, turned into the reaction table at start-up.
class ElementCombinations {
public:
    std::vector<ElementCombination> combinations;

    // Later rows replace earlier ones for the same pair; a pair of equal elements or one without
    // a reaction is logged and skipped.
    ReactionTable BuildReactionTable() const;
};

void from_json(const Engine::Json& json, ElementCombinations& combinations);

}  // namespace Duskreach::Combat
