#pragma once
// The ledger of contact sources that may not touch this entity again yet. A source put in the
// ledger leaves it after its cooldown; disabling the receiver empties it. Sources are known by
// their lifetime, not their address: a new dealer made where a gone one was is a stranger.
#include "combat/contact_dealer.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace Duskreach::Combat {

class CombatEvents;
class Health;
struct DamageResult;

class ContactDamageReceiver : public Engine::Component {
public:
    // Wired to the entity's own components; looked up on the object on creation when not set.
    Engine::Handle<Health> health;
    Engine::Handle<CombatEvents> combatEvents;

    CombatEvents* ContactEvents() const { return combatEvents.get(); }
    bool IsInContact(const IContactDealer* dealer) const;
    // Adds the dealer for contactCooldown seconds; nothing when it is already there.
    void InContact(const IContactDealer* dealer, float contactCooldown);
    void TakeContactDamage(const DamageResult& result);
    std::size_t LedgerSize() const { return contactLedger_.size(); }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    friend struct ContactLedgerExpiry;
    void Remove(Engine::LifetimeId dealer);
    static Engine::LifetimeId LifetimeOf(const IContactDealer* dealer);

    std::vector<Engine::LifetimeId> contactLedger_;
};

}  // namespace Duskreach::Combat
