/*
 * Counts the player's applications of one element and places a pooled attractor at the target when
 * the count is reached. The count and the cooldown take turns: applications during the cooldown
 * are not counted, and counting then starts from zero.
 */
#include "talents/elements/aeon_storm_component.h"

#include "combat/element_handler.h"
#include "combat/focal_point_attractor.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void AeonStormComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &AeonStormComponent::HandleElementApplied);
    onCooldown = false;
    cooldownTimer = 0.f;
    currentApplications = 0;
}

void AeonStormComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier) {
    if (onCooldown || !AppliedByPlayer(element, applier, elementType)) return;
    // With elementApplications at 3, the first two return here and the third goes on.
    if (++currentApplications < elementApplications) return;
    // Count and cooldown are spent even if there is no target or the pool supplies no storm.
    currentApplications = 0;
    onCooldown = true;
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    if (pools && target)
        if (auto* storm = pools->GetFromPool<Combat::FocalPointAttractor>(effectPrefab, target->object().position())) {
            storm->InitializeAttractionForce(attractionForce, attractionRadius, attractionDuration, tickInterval);
            PlaySoundAt(activationSoundEffect, storm->object().position());
        }
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
