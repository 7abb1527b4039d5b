/*
 * Switches a hitbox object on while one of its arming actions runs, driven by the events that
 * AnnounceAction sends through the user's hub.
 */
#include "enemies/contact/contact_hitbox.h"

#include "combat/combat_events.h"

#include <algorithm>

namespace Duskreach::Enemies::Contact {

void ContactHitbox::OnEnable() {
    SetArmed(false);
    if (auto* hub = object().GetComponent<Combat::CombatEvents>()) {
        Keep(hub->OnEnemyAction.Subscribe(this, &ContactHitbox::HandleEnemyAction));
        Keep(hub->OnEnemyActionDurationEnded.Subscribe(this, &ContactHitbox::HandleActionEnded));
        // A dying body stops hurting at once, not when its charge would have ended.
        Keep(hub->OnDeathAnimation.Subscribe([this] { SetArmed(false); }));
    }
}

// Covers a body that is disabled mid-charge, for which the end event may not come.
void ContactHitbox::OnDisable() { SetArmed(false); }

// With an empty list no action arms the hitbox.
bool ContactHitbox::Arms(EnemyAction action) const {
    return std::find(armingActions.begin(), armingActions.end(), action) != armingActions.end();
}

void ContactHitbox::SetArmed(bool on) {
    // A missing hitbox is ignored, and SetActive is called only on a real change.
    if (Engine::Object* o = hitbox.get(); o && o->activeSelf() != on) o->SetActive(on);
}

void ContactHitbox::HandleEnemyAction(EnemyAction action, Engine::Vec3, bool) {
    if (Arms(action)) SetArmed(true);
}

void ContactHitbox::HandleActionEnded(EnemyAction action) {
    if (Arms(action)) SetArmed(false);
}

}  // namespace Duskreach::Enemies::Contact
