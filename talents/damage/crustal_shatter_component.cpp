/*
 * Damages an enemy when a chosen element is removed from it. Applying the talent only subscribes
 * to the removal event; the handler then filters, computes and strikes.
 */
#include "talents/damage/crustal_shatter_component.h"

#include "combat/element.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void CrustalShatterComponent::ApplyTalentEffect(int) {
    // Dropping the earlier subscription keeps a repeated call from striking twice per removal.
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnElementRemoved.Subscribe(this, &CrustalShatterComponent::HandleElementRemoved);
}

void CrustalShatterComponent::HandleElementRemoved(const Combat::Element* reactant, const Combat::Element* reagent,
                                                   Combat::ElementHandler* handler) {
    // The reagent counts only when there is no reactant.
    const Combat::Element* present = reactant ? reactant : reagent;
    Combat::EnemyEntity* enemy = handler ? LiveEnemyOn(handler->object()) : nullptr;
    if (!present || present->elementType != elementType || !enemy || IsBossTier(*enemy)) return;
    Combat::Health* health = enemy->health.get();
    // The share is of current health, so it shrinks as the enemy weakens. Base 20 plus a share of
    // 24.5 gives 44, as halves round to even.
    const int amount = baseDamage + RoundHalfEven(PercentOf(percentageOfHp, static_cast<float>(health->GetCurrentHp())));
    Strike(*health, BuiltDamage(object().GetComponentInParent<Combat::EntityStats>(), enemy->entityStats.get(), amount,
                                Combat::DamageType::Magical));
    PlayImpact(visualEffect, AimPoint(*enemy));
}

}  // namespace Duskreach::Glyphs::Effects
