#pragma once
// The shortcuts of Utils that need the combat model: element and reaction tables, stat boosts,
// the adaptive damage type and a skill's upgraded damage. Everything of Foundation::Utils is here
// too.
#include "foundation/shared/utils.h"

#include <vector>

namespace Duskreach::Abilities {
class DamageSkillData;
}

namespace Duskreach::Combat {

struct DamageParameters;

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
    // A clone of the skill's damage with the run character's upgrade of its slot injected.
    static DamageParameters UpgradedSkillDamage(const Abilities::DamageSkillData& skillData);
};

}  // namespace Duskreach::Combat
