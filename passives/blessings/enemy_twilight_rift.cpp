/*
 * Answers an enemy's rift event by starting one wave from that enemy toward where the player
 * stands at that moment. Bound connects the handler, Arm supplies speed, distance and size, and
 * the handler works out start and direction and hands everything to waves_, which moves the waves
 * from then on.
 */
#include "passives/blessings/enemy_twilight_rift.h"

#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/ranged_entity.h"
#include "engine/core/object.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

#include <cmath>

namespace Duskreach::Passives {

// Without a hub nothing is subscribed, and this copy launches no waves.
void EnemyTwilightRift::Bound(Combat::EnemyEntity& enemy) {
    if (Combat::CombatEvents* hub = HubOf(enemy))
        Keep(hub->OnEnemyTwilightRiftActivated.Subscribe(this, &EnemyTwilightRift::OnEnemyTwilightRiftActivated));
}

void EnemyTwilightRift::Arm(const Engine::Json& json) {
    using Engine::JsonDetail::ReadMember;
    // Resets the tuning before reading, so values from an earlier Arm do not linger.
    tuning = Tuning{};
    ReadMember(json, "waveSpeed", tuning.waveSpeed);
    ReadMember(json, "waveDistance", tuning.waveDistance);
    ReadMember(json, "size", tuning.size);
}

// Waves already gliding fade out at once with their enemy.
void EnemyTwilightRift::Disarm() { waves_.Tick(1e3f); }

void EnemyTwilightRift::OnEnemyTwilightRiftActivated(const Combat::DamageParameters& waveParam) {
    Player::Character* player = Foundation::Utils::Character();
    Combat::EnemyEntity* self = enemy();
    if (!Live() || !player || !self) return;
    Combat::EntityStats* stats = self->entityStats.get();
    const Combat::IRangedEntity* ranged = stats ? stats->RangedEntity.get() : nullptr;
    // The wave starts at the fire point if the enemy has one, otherwise at its position; the
    // direction below is measured between the two positions.
    const Engine::Vec3 from = ranged ? ranged->GetFirePoint() : self->object().position();
    Engine::Vec3 d = player->object().position() - self->object().position();
    d.z = 0.f;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A player at the same spot gives no direction to normalise, so no wave starts and launched_
    // stays as it is. A player 3 right and 4 up gives length 5 and direction (0.6, 0.8).
    if (length < 1e-5f) return;
    // A unit direction: the wave glides waveDistance whatever the distance to the player.
    d = d * (1.f / length);
    // Speed, distance and size are passed at launch. The owner is null when the enemy has no
    // stats.
    waves_.Start(object().world(), {.from = from,
                                    .direction = d,
                                    .distance = tuning.waveDistance,
                                    .speed = tuning.waveSpeed,
                                    .size = tuning.size,
                                    .damage = BlessingDamageCopy(waveParam, stats),
                                    .owner = stats,
                                    .playerOwned = false});
    ++launched_;
}

}  // namespace Duskreach::Passives
