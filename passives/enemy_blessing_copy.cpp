/*
 * Drives the life of the blessing copies on a pooled enemy body. AddEnemyBlessingCopies builds and
 * binds them, a spawn event arms or disarms each one, and Tick runs the armed ones until the enemy
 * dies or the object is disabled. The armed flag is the shared state that keeps Arm and Disarm
 * paired.
 */
#include "passives/enemy_blessing_copy.h"

#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "passives/blessings/enemy_artemis_descent.h"
#include "passives/blessings/enemy_elemental_spirit.h"
#include "passives/blessings/enemy_ethereal_swords.h"
#include "passives/blessings/enemy_twilight_rift.h"
#include "passives/enemy_copies.h"

namespace Duskreach::Passives {

void EnemyBlessingCopy::Bind(Combat::EnemyEntity& enemy) {
    enemy_ = &enemy;
    // The handle is set before subscribing, so a spawn event already finds the enemy. Without a
    // hub the copy hears no spawns and stays unarmed.
    if (Combat::CombatEvents* hub = HubOf(enemy)) Keep(hub->OnEnemySpawned.Subscribe(this, &EnemyBlessingCopy::OnEnemySpawned));
    Bound(enemy);
}

void EnemyBlessingCopy::OnEnemySpawned(const Enemies::EnemyDetailsSO* details) {
    const bool carried = details && details->passiveCopies.is_object() && details->passiveCopies.contains(CopyName());
    // A copy still armed from an earlier spawn is cleared first, so Arm starts clean even when the
    // new kind lists it again.
    if (armed_) Disarm();
    armed_ = carried;
    if (carried) Arm(details->passiveCopies.at(CopyName()));
}

Combat::EntityStats* EnemyBlessingCopy::enemyStats() const {
    Combat::EnemyEntity* e = enemy_.get();
    return e ? e->entityStats.get() : nullptr;
}

bool EnemyBlessingCopy::Live() const {
    const Combat::EnemyEntity* e = enemy_.get();
    return armed_ && e && !EnemyDead(*e);
}

void EnemyBlessingCopy::Tick() {
    if (!armed_) return;
    if (!Live()) {
        // Dead: nothing more until the body's next spawn arms it again.
        armed_ = false;
        Disarm();
        return;
    }
    CopyTick(Engine::Time::deltaTime());
}

void EnemyBlessingCopy::OnDisable() {
    // Death may already have disarmed the copy in Tick; this check keeps Disarm from running
    // twice.
    if (!armed_) return;
    armed_ = false;
    Disarm();
}

void AddEnemyBlessingCopies(Engine::Object& body) {
    Combat::EnemyEntity* enemy = body.GetComponent<Combat::EnemyEntity>();
    if (!enemy) return;
    auto add = [&]<class C>(const char* name) {
        // Meant to run once per body: nothing here looks for existing copies, so a second call
        // would add another set.
        Engine::Object& child = body.world().CreateObject(name, &body);
        child.SetLocalPosition({});
        child.AddComponent<C>().Bind(*enemy);
    };
    // The type cannot be deduced from the name argument, hence the explicit template call.
    add.template operator()<EnemyElementalSpirit>("EnemyElementalSpirit");
    add.template operator()<EnemyEtherealSwords>("EnemyEtherealSwords");
    add.template operator()<EnemyArtemisDescent>("EnemyArtemisDescent");
    add.template operator()<EnemyTwilightRift>("EnemyTwilightRift");
}

}  // namespace Duskreach::Passives
