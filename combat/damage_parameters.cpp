#include "combat/damage_parameters.h"

namespace Duskreach::Combat {
namespace {

void Accumulate(DamageParameters& self, const DamageParameters& other, float sign) {
    self.baseDamage += sign * other.baseDamage;
    self.multiplier += sign * other.multiplier;
    self.damageVariance += sign * other.damageVariance;
    self.instanceDamageBonus += sign * other.instanceDamageBonus;
    self.instancePhysicalDamageBonus += sign * other.instancePhysicalDamageBonus;
    self.instanceElementalDamageBonus += sign * other.instanceElementalDamageBonus;
    self.instanceCritChanceBonus += sign * other.instanceCritChanceBonus;
    self.instanceCritDamageBonus += sign * other.instanceCritDamageBonus;
    self.instanceReagentDamageBonus += sign * other.instanceReagentDamageBonus;
    self.instanceReactionDamageBonus += sign * other.instanceReactionDamageBonus;
    self.instanceHpPercentDamage += sign * other.instanceHpPercentDamage;
}

}  // namespace

DamageParameters& DamageParameters::Inject(const DamageParameters& other) {
    Accumulate(*this, other, 1.f);
    return *this;
}

DamageParameters& DamageParameters::Downgrade(const DamageParameters& other) {
    Accumulate(*this, other, -1.f);
    return *this;
}

}  // namespace Duskreach::Combat
