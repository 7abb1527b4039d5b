/*
 * Trigger enter and stay both end in HandleContact, which filters the collider, finds the player
 * behind it and applies the zone's buff. The repeat timing is kept on the player's contact
 * receiver, not in the zone. Contacts give nothing until ActivateBoonZone has stored a buff.
 */
#include "combat/boon_zone.h"

#include "combat/contact_damage_receiver.h"
#include "combat/damage_source.h"
#include "combat/entity_stats.h"
#include "engine/physics/collider.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "combat/player_entity.h"

namespace Duskreach::Combat {

using Foundation::Settings;

void BoonZone::ActivateBoonZone(const BuffParameters& buff) {
    zoneActive_ = true;
    // The zone keeps its own copy, so later changes to the caller's buff do not reach it.
    boonParameters_ = buff.Clone();
    // Activating twice must not leave two keep-awake routines running.
    preventSleepModeCoroutine_.Kill();
    preventSleepModeCoroutine_ =
        Engine::Routines::Start(*this, Foundation::Utils::PreventSleepMode(object()), {.segment = Engine::RoutineSegment::Slow});
}

// Buffs already handed out run on: their timers belong to the character, not to the zone.
void BoonZone::DeactivateBoonZone() {
    boonParameters_.reset();
    zoneActive_ = false;
    preventSleepModeCoroutine_.Kill();
}

bool BoonZone::CanContact(const Engine::Collider& other) const {
    if (!zoneActive_ || !contactMask.Contains(other.layer())) return false;
    if (other.CompareTag(Settings::damageColliderTag) || !other.isTrigger()) return false;
    return !collideGroundHitbox || other.CompareTag(Settings::groundHitbox);
}

void BoonZone::HandleContact(const Engine::Collider& other) {
    if (!isActiveAndEnabled() || !CanContact(other) || !boonParameters_) return;
    EntityStats* stats = nullptr;
    Health* health = nullptr;
    if (!DamageSource::CheckDamageable(other, collideGroundHitbox, stats, health)) return;
    PlayerEntity* character = stats->object().GetComponent<PlayerEntity>();
    if (!character) return;
    ContactDamageReceiver* receiver =
        character->contactDamageReceiver ? character->contactDamageReceiver.get() : stats->object().GetComponent<ContactDamageReceiver>();
    if (!receiver || receiver->IsInContact(this)) return;
    // Stay events keep arriving while the player stands here, and this entry holds them off for
    // the buff's duration. With 10 seconds the buff comes at about 0, 10 and 20.
    receiver->InContact(this, boonParameters_->GetBuffDuration());
    boonParameters_->ActivateEffects(character);
}

}  // namespace Duskreach::Combat
