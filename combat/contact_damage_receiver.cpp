#include "combat/contact_damage_receiver.h"

#include "combat/combat_events.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

#include <algorithm>

namespace Duskreach::Combat {

struct ContactLedgerExpiry {
    static Engine::Routine Run(Engine::Handle<ContactDamageReceiver> receiver, const IContactDealer* dealer, float seconds) {
        co_await Engine::WaitSeconds(seconds);
        if (ContactDamageReceiver* r = receiver.get()) r->Remove(dealer);
    }
};

void ContactDamageReceiver::OnCreate() {
    if (!health) health = object().GetComponent<Health>();
    if (!combatEvents) combatEvents = object().GetComponent<CombatEvents>();
}

bool ContactDamageReceiver::IsInContact(const IContactDealer* dealer) const {
    return std::find(contactLedger_.begin(), contactLedger_.end(), dealer) != contactLedger_.end();
}

void ContactDamageReceiver::InContact(const IContactDealer* dealer, float contactCooldown) {
    if (!dealer || IsInContact(dealer)) return;
    contactLedger_.push_back(dealer);
    Engine::Routines::Start(*this, ContactLedgerExpiry::Run(Engine::Handle<ContactDamageReceiver>(this), dealer, contactCooldown),
                            {.killOnDisable = true});
}

void ContactDamageReceiver::Remove(const IContactDealer* dealer) {
    auto it = std::find(contactLedger_.begin(), contactLedger_.end(), dealer);
    if (it != contactLedger_.end()) contactLedger_.erase(it);
}

void ContactDamageReceiver::TakeContactDamage(const DamageResult& result) {
    if (Health* h = health.get()) h->TakeDamage(result);
}

void ContactDamageReceiver::OnDisable() { contactLedger_.clear(); }

}  // namespace Duskreach::Combat
