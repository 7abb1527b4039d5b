/*
 * Keeps the lifetimes of dealers on cooldown in a list, and starts one routine per entry to take
 * it out again when its time is up. TakeContactDamage passes the hit to Health without looking at
 * the list, so a caller that wants the cooldown respected has to ask IsInContact first and call
 * InContact itself.
 */
#include "combat/contact_damage_receiver.h"

#include "combat/combat_events.h"
#include "combat/health.h"
#include "engine/core/assert.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

#include <algorithm>

namespace Duskreach::Combat {

struct ContactLedgerExpiry {
    static Engine::Routine Run(Engine::Handle<ContactDamageReceiver> receiver, Engine::LifetimeId dealer, float seconds) {
        co_await Engine::WaitSeconds(seconds);
        // The receiver can be destroyed during the wait, so the handle is resolved only
        // afterwards.
        if (ContactDamageReceiver* r = receiver.get()) r->Remove(dealer);
    }
};

void ContactDamageReceiver::OnCreate() {
    if (!health) health = object().GetComponent<Health>();
    if (!combatEvents) combatEvents = object().GetComponent<CombatEvents>();
}

Engine::LifetimeId ContactDamageReceiver::LifetimeOf(const IContactDealer* dealer) {
    // Every dealer is a component; one that is not cannot be told apart from the next.
    const auto* component = dynamic_cast<const Engine::Component*>(dealer);
    DUSKREACH_ASSERT(!dealer || component, "a contact dealer that is not a component");
    return component ? component->lifetimeId() : Engine::LifetimeId{};
}

bool ContactDamageReceiver::IsInContact(const IContactDealer* dealer) const {
    if (!dealer) return false;
    return std::find(contactLedger_.begin(), contactLedger_.end(), LifetimeOf(dealer)) != contactLedger_.end();
}

void ContactDamageReceiver::InContact(const IContactDealer* dealer, float contactCooldown) {
    if (!dealer || IsInContact(dealer)) return;
    const Engine::LifetimeId id = LifetimeOf(dealer);
    contactLedger_.push_back(id);
    // Killing the timer on disable goes with the clear in OnDisable. A surviving 1 s timer started
    // at 0 s would take out an entry made again at 0.6 s after only 0.4 s.
    Engine::Routines::Start(*this, ContactLedgerExpiry::Run(Engine::Handle<ContactDamageReceiver>(this), id, contactCooldown),
                            {.killOnDisable = true});
}

void ContactDamageReceiver::Remove(Engine::LifetimeId dealer) {
    // InContact refuses duplicates, so erasing one match is enough.
    auto it = std::find(contactLedger_.begin(), contactLedger_.end(), dealer);
    if (it != contactLedger_.end()) contactLedger_.erase(it);
}

void ContactDamageReceiver::TakeContactDamage(const DamageResult& result) {
    if (Health* h = health.get()) h->TakeDamage(result);
}

void ContactDamageReceiver::OnDisable() { contactLedger_.clear(); }

}  // namespace Duskreach::Combat
