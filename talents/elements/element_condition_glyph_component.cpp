/*
 * Turns an element application by the player into a condition on the target, sent through the
 * target's own event hub. The handler first filters the application, the enemy and the cooldown,
 * and only then spends the cooldown. ApplyTalentEffect must run first, since it makes the
 * subscription.
 */
#include "talents/elements/element_condition_glyph_component.h"

#include "combat/combat_events.h"
#include "combat/element_handler.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void ElementConditionGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &ElementConditionGlyphComponent::HandleElementApplied);
    onCooldown = false;
    cooldownTimer = 0.f;
}

void ElementConditionGlyphComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target,
                                                          Combat::EntityStats* applier) {
    if (onCooldown || !target || !AppliedByPlayer(element, applier, elementType)) return;
    Combat::EnemyEntity* enemy = LiveEnemyOn(target->object());
    if (!enemy || IsBossTier(*enemy)) return;
    // Set after the filters, so applying the element to a boss costs no cooldown. An enemy without
    // CombatEvents gets no condition but still spends it.
    onCooldown = true;
    if (Combat::CombatEvents* hub = enemy->object().GetComponent<Combat::CombatEvents>())
        hub->InvokeConditionAppliedEvent(conditionType, conditionDuration, 0.f, {}, nullptr);
    PlayImpact(impactEffect, AimPoint(*enemy));
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
