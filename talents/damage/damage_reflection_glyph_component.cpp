/*
 * Sends a percentage of a matching hit on the character back to its caster, at most once per
 * cooldown. ApplyTalentEffect subscribes and resets the cooldown.
 */
#include "talents/damage/damage_reflection_glyph_component.h"

#include "combat/entity_stats.h"
#include "combat/health.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void DamageReflectionGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnCharacterDamaged.Subscribe(this, &DamageReflectionGlyphComponent::HandleCharacterDamaged);
    onCooldown = false;
    cooldownTimer = 0.f;
}

void DamageReflectionGlyphComponent::HandleCharacterDamaged(const Combat::DamageResult& hit, float, bool isShieldActive) {
    if (onCooldown || hit.damageType != damageType || isShieldActive) return;
    Combat::EntityStats* caster = hit.caster.get();
    // With the distance check on, a missing or distant caster ends here and costs no cooldown.
    // With it off, a hit without a caster still uses the cooldown up.
    if (distanceCheck && (!caster || (object().position() - caster->object().position()).Magnitude() > distance)) return;
    onCooldown = true;
    Combat::Health* health = caster ? caster->object().GetComponent<Combat::Health>() : nullptr;
    // The roles swap: the hit's target becomes the caster of the returned damage.
    if (IsAlive(health))
        Strike(*health, BuiltDamage(hit.target.get(), caster, RoundHalfEven(PercentOf(reflectionPercentage, static_cast<float>(hit.damageAmount))),
                                    damageType));
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
