/*
 * Collects damage from enemy hits until a threshold is met, then places several pooled zones in a
 * circle. HandleCharacterDamaged guards the charge and the cooldown, PerformThornsRetribution
 * spawns, and ZonePosition does the geometry; the zones run on their own after that.
 */
#include "talents/damage/thorned_siphons_component.h"

#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "talents/damage/thorned_siphon_zone.h"
#include "talents/talent_rules.h"

#include <cmath>
#include <numbers>

namespace Duskreach::Glyphs::Effects {

void ThornedSiphonsComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnCharacterDamaged.Subscribe(this, &ThornedSiphonsComponent::HandleCharacterDamaged);
    onCooldown = false;
    cooldownTimer = 0.f;
    currentDamageCharges = 0;
}

void ThornedSiphonsComponent::HandleCharacterDamaged(const Combat::DamageResult& hit, float, bool) {
    const Combat::EntityStats* caster = hit.caster.get();
    // A hit without a caster, or from one that is not an enemy, adds no charge.
    if (onCooldown || hit.damageType != damageType || !caster || !caster->object().GetComponent<Combat::EnemyEntity>()) return;
    if (!ChargeFills(currentDamageCharges, hit.damageAmount, damageChargeThreshold)) return;
    onCooldown = true;
    PerformThornsRetribution();
    StartEffectCooldown(effectCooldown);
}

Engine::Vec3 ThornedSiphonsComponent::ZonePosition(int index) const {
    // Straight down is the fallback when there is no character or controller.
    Engine::Vec2 direction{0.f, -1.f};
    if (const Player::Character* c = character.get())
        if (const Player::PlayerController* controller = c->playerController.get()) direction = controller->GetLastDirection();
    // Whole degrees, so seven zones stand 51 apart and the last gap is wider, 54. The test avoids
    // a division by zero.
    const int step = zonesNum > 0 ? 360 / zonesNum : 0;
    const float radians = static_cast<float>(step * index) * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // A counterclockwise turn: with four zones, index 1 turns (0, -1) into (1, 0).
    const Engine::Vec2 turned{direction.x * cs - direction.y * sn, direction.x * sn + direction.y * cs};
    const Engine::Vec3 at = object().position();
    // The centre lies one radius away, so the zone's edge reaches the player when the direction
    // has length one.
    return {at.x + turned.x * zoneRadius, at.y + turned.y * zoneRadius, at.z};
}

void ThornedSiphonsComponent::PerformThornsRetribution() {
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    if (!pools) return;
    // A zone the pool cannot supply is skipped and the others keep their places.
    for (int i = 0; i < zonesNum; ++i)
        if (ThornedSiphonZone* zone = pools->GetFromPool<ThornedSiphonZone>(zonePrefab, ZonePosition(i)))
            zone->InitialiseZone(character.get(), damageParameters, damageConversionToHealth / 100.f, zoneRadius, zoneDuration, tickInterval,
                                 layerMask);
}

}  // namespace Duskreach::Glyphs::Effects
