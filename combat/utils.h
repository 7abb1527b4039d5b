#pragma once
// The shortcuts of Utils that need the combat model: element and reaction tables, stat boosts
// and the adaptive damage type. Everything of Foundation::Utils is here too.
#include "foundation/utils.h"

#include <vector>

namespace Duskreach::Combat {

class Utils : public Foundation::Utils {
public:
    Utils() = delete;

    // One boost per stat found in either list, summed, in order of first appearance.
    static std::vector<StatBoost> MergeStatBoosts(const std::vector<StatBoost>& merged,
                                                  const std::vector<StatBoost>& merger);
    // Physical when the entity's current ATK is above its current MAG, else Magical.
    static DamageType AdaptiveDamage(const EntityStats& stats);
    // The designer element of a type; none when the shared set has no element of it.
    static const Element* GetElement(ElementType elementType);
    // The reaction of every ordered pair of two different elements, from the shared set.
    static const ReactionTable& GetReactionsCombinations();
};

}  // namespace Duskreach::Combat
