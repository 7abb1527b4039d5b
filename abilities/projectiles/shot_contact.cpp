/*
 * Judges a contact by whether the collider is a trigger and which components its object carries.
 */
#include "abilities/projectiles/shot_contact.h"

#include "combat/contact_damage_dealer.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace Duskreach::Abilities::Projectiles {

bool ShotPassesOver(const Engine::Collider& other) {
    const Engine::Object& struck = other.object();
    // A hurtbox always takes the shot.
    if (other.isTrigger())
        return struck.GetComponent<Combat::ContactDamageDealer>() && !struck.GetComponent<Combat::Health>();
    // Health is sought up the parents; a plain wall finds none and stops the shot.
    return struck.GetComponentInParent<Combat::Health>() != nullptr;
}

}  // namespace Duskreach::Abilities::Projectiles
