// The skill shortcuts of Abilities::Utils.
#include "abilities/ability_data.h"
#include "abilities/skill_spawn_type.h"
#include "abilities/utils.h"
#include "combat/damage_skill_data.h"
#include "combat/damage_source.h"
#include "combat/element.h"
#include "combat/ranged_entity.h"
#include "engine/core/object.h"

namespace Duskreach::Abilities {

// Helpers that turn a skill's data into what a hit needs: the impact effect for an element, a
// filled damage source, and the point a skill starts from. They keep no state and do not depend on
// one another, so they can be called in any order. A missing element or user is answered with a
// fallback instead of an error, while effect pointers are handed back as given, null included.
const Abilities::ImpactEffectSO* Utils::SelectImpactEffect(const Combat::Element* element,
                                                            const Abilities::ImpactEffectSO* defaultImpactEffect,
                                                            const Abilities::ImpactEffectSO* aquaImpactEffect,
                                                            const Abilities::ImpactEffectSO* ignisImpactEffect,
                                                            const Abilities::ImpactEffectSO* terraImpactEffect,
                                                            const Abilities::ImpactEffectSO* ventiImpactEffect) {
    if (!element) return defaultImpactEffect;
    switch (element->elementType) {
        case Combat::ElementType::Ignis: return ignisImpactEffect;
        case Combat::ElementType::Aqua: return aquaImpactEffect;
        case Combat::ElementType::Terra: return terraImpactEffect;
        case Combat::ElementType::Venti: return ventiImpactEffect;
        default: return defaultImpactEffect;
    }
}

// The damage passes through UpgradedSkillDamage first, so the source gets that result and not a
// number read straight from skillData.
void Utils::SetDamageSource(Combat::DamageSource& damageSource, Combat::EntityStats* caster,
                            const Abilities::DamageSkillData& skillData) {
    damageSource.SetDamageData(caster, UpgradedSkillDamage(skillData), skillData.isAoe);
    damageSource.SetElement(skillData.GetElement());
    damageSource.SetConditionParameters(skillData.conditionParameters);
    damageSource.SetImpactEffect(skillData.impactEffect);
    damageSource.SetSkillAction(skillData.skillAction);
    damageSource.SetPassiveCategory(skillData.passiveCategory);
}

Engine::Vec3 Utils::GetSpawnPoint(const Abilities::AbilityData& data, Abilities::SkillSpawnType spawnType) {
    // Also guards the code below, which reads data.user: without a user the target point is the
    // answer for every spawn type.
    if (spawnType == Abilities::SkillSpawnType::OnTargetPoint || !data.user) return data.targetPoint;
    // A user without a ranged component falls through to its own position.
    if (spawnType == Abilities::SkillSpawnType::OnFirePoint)
        if (const auto* ranged = data.user->GetComponent<Combat::IRangedEntity>()) return ranged->GetFirePoint();
    return data.user->position();
}

}  // namespace Duskreach::Abilities
