/*
 * Ties the step names used in ability data to the classes that carry them out.
 */
#include "enemies/contact/contact_effect_kinds.h"

#include "abilities/ability_factory.h"
#include "enemies/contact/add_contact_damage_effect.h"
#include "enemies/contact/add_damage_zone_effect.h"
#include "enemies/contact/add_motion_event.h"
#include "enemies/contact/apply_aoe_effects_no_vfx.h"

namespace Duskreach::Enemies::Contact {

void RegisterContactEffectKinds() {
    using Abilities::AbilityFactory;
    // Each call of a maker builds a new object, so the fields read into one step do not reach
    // another. The name strings must match the data, and this has to run before abilities using
    // them are built.
    AbilityFactory::RegisterAbilityEffect("AddContactDamageEffect", [] { return std::make_shared<AddContactDamageEffect>(); });
    AbilityFactory::RegisterAbilityEffect("AddDamageZoneEffect", [] { return std::make_shared<AddDamageZoneEffect>(); });
    AbilityFactory::RegisterAbilityEffect("ApplyAoeEffectsNoVfx", [] { return std::make_shared<ApplyAoeEffectsNoVfx>(); });
    AbilityFactory::RegisterAbilityEffect("AddMotionEvent", [] { return std::make_shared<AddMotionEvent>(); });
}

}  // namespace Duskreach::Enemies::Contact
