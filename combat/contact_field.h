#pragma once
// Set-up shared by the reactions that leave a contact field (Blaze, Gale, Sandstorm, Quicksand).
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "foundation/shared/reaction_type.h"

namespace Duskreach::Combat {

class ContactDamageDealer;
class EntityStats;

// InitializeContactDamageDealer with the reaction type, the triggered reaction kept through
// resets, and the element with its chance.
void SetUpReactionField(ContactDamageDealer& dealer, EntityStats* caster, const DamageParameters& damage,
                        ReactionType initType, ReactionType triggered, ElementType element, float chance, bool dealsDamage);

}  // namespace Duskreach::Combat
