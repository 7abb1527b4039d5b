/*
 * Strikes an enemy for a percentage of its maximum health when the player applies the chosen
 * element. There is no cooldown or counter, so each application that passes the checks strikes
 * again.
 */
#include "talents/damage/wild_fire_component.h"

#include "combat/element_handler.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void WildFireComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &WildFireComponent::HandleElementApplied);
}

void WildFireComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier) {
    if (!target || !AppliedByPlayer(element, applier, elementApplied)) return;
    Combat::EnemyEntity* enemy = LiveEnemyOn(target->object());
    // The living-enemy check must come before health is used below.
    if (!enemy || IsBossTier(*enemy)) return;
    Combat::Health* health = enemy->health.get();
    // Based on maximum, not current, health: 5 percent of 400 is 20 however hurt the enemy is.
    Strike(*health, BuiltDamage(applier, enemy->entityStats.get(),
                                RoundHalfEven(PercentOf(percentageOfMaxHealth, static_cast<float>(health->GetMaxHP()))),
                                Combat::DamageType::Magical));
}

}  // namespace Duskreach::Glyphs::Effects
