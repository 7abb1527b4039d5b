/*
 * Prepares a damage dealer for a reaction's field: it is initialised first, with no skill action
 * or passive category, and then given the triggered reaction and the element looked up from its
 * type.
 */
#include "combat/contact_field.h"

#include "combat/contact_damage_dealer.h"
#include "combat/utils.h"

namespace Duskreach::Combat {

void SetUpReactionField(ContactDamageDealer& dealer, EntityStats* caster, const DamageParameters& damage,
                        ReactionType initType, ReactionType triggered, ElementType element, float chance, bool dealsDamage) {
    dealer.InitializeContactDamageDealer(caster, damage, Player::SkillAction::None, Player::PassiveCategory::None, initType, 1.f);
    dealer.SetReaction(triggered);
    dealer.SetElement(Combat::Utils::GetElement(element), chance, dealsDamage);
}

}  // namespace Duskreach::Combat
