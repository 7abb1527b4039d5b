#pragma once
// The shortcuts of Utils that need the abilities: the impact effect of an element, a hitbox armed
// for one use of a damaging skill, and where a skill's effect appears. Everything of
// Combat::Utils is here too.
#include "combat/utils.h"

namespace Duskreach::Combat {
class DamageSkillData;
class ImpactEffectSO;
}  // namespace Duskreach::Combat

namespace Duskreach::Abilities {

struct AbilityData;
enum class SkillSpawnType : int;

class Utils : public Combat::Utils {
public:
    Utils() = delete;

    // The impact effect for an element: per element type, the default one otherwise.
    static const ImpactEffectSO* SelectImpactEffect(const Combat::Element* element,
                                                    const ImpactEffectSO* defaultImpactEffect,
                                                    const ImpactEffectSO* aquaImpactEffect,
                                                    const ImpactEffectSO* ignisImpactEffect,
                                                    const ImpactEffectSO* terraImpactEffect,
                                                    const ImpactEffectSO* ventiImpactEffect);
    // Arms a hitbox for one use of a damaging skill: a fresh clone of the skill's damage, with
    // the run character's upgrade of that slot injected, and the skill's element, conditions,
    // impact effect, slot and category. The skill data is left as it is.
    static void SetDamageSource(Combat::DamageSource& damageSource, Combat::EntityStats* caster,
                                const DamageSkillData& skillData);
    // Where a skill's effect appears: the user's fire point (its position when it does not
    // shoot), the target point, or the user's position. Without a user: the target point.
    static Engine::Vec3 GetSpawnPoint(const AbilityData& data, SkillSpawnType spawnType);
};

}  // namespace Duskreach::Abilities
