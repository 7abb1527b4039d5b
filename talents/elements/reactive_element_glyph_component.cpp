/*
 * Answers damage to the player with a chance of a sweep around the talent's object that can push
 * targets away and give them an element. The subscription is made on the character's combat hub,
 * so the character is cached first. React rolls, sweeps the colliders, then shows the visual and
 * starts the cooldown.
 */
#include "talents/elements/reactive_element_glyph_component.h"

#include "combat/combat_events.h"
#include "combat/element_handler.h"
#include "engine/physics/collider.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void ReactiveElementGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    if (Combat::CombatEvents* hub = CharacterHub())
        listening_ += hub->OnTakeDamage.Subscribe([this](float, int, const Combat::DamageResult&) { React(); });
    onCooldown = false;
    cooldownTimer = 0.f;
    ShowVisual(visualEffect, false);
}

void ReactiveElementGlyphComponent::React() {
    // A failed roll sets no cooldown, so the next hit rolls again.
    if (onCooldown || !TalentChance(activationChance)) return;
    Player::Character* c = character.get();
    const Engine::Vec3 at = object().position();
    for (Engine::Collider* collider : OverlapAll(object().world(), at, effectRange, layerMask)) {
        Engine::Object& target = collider->object();
        if (target.CompareTag(Foundation::Settings::playerTag) || !collider->isTrigger()) continue;
        Combat::ElementHandler* handler = target.GetComponent<Combat::ElementHandler>();
        if (!handler) continue;
        // The push comes before the element check, so a target that already carries an element is
        // still pushed.
        if (applyKnockback)
            if (Combat::CombatEvents* hub = target.GetComponent<Combat::CombatEvents>())
                hub->InvokeConditionAppliedEvent(Combat::ConditionType::Knockback, knockbackDuration, knockbackThrust, at, nullptr);
        // Never on top of an element already there.
        if (!handler->IsReactantApplied()) handler->ApplyElement(c ? c->entityStats.get() : nullptr, elementToApply);
    }
    ShowVisual(visualEffect, true);
    PlaySound(activationSound);
    // The cooldown starts even when the sweep found no target.
    onCooldown = true;
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
