/*
 * Watches the player's health after each hit and, at or below a threshold, sends regeneration and
 * stat boosts to the player's hub and a stun to nearby enemies. One handler does all of this in a
 * single call, with each part behind its own switch. The cooldown flag is set before any event
 * goes out, so a hit raised from within them finds the talent blocked.
 */
#include "talents/revive/last_stand_glyph_component.h"

#include "combat/combat_events.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

namespace {

Engine::Routine HideAfter(Engine::ObjectHandle visual, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    ShowVisual(visual, false);
}

}  // namespace

void LastStandGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    if (Combat::CombatEvents* hub = CharacterHub()) listening_ += hub->OnTakeDamage.Subscribe(this, &LastStandGlyphComponent::HandleTakeDamage);
    onCooldown = false;
    cooldownTimer = 0.f;
    ShowVisual(visualEffect, false);
}

void LastStandGlyphComponent::HandleTakeDamage(float healthPercent, int, const Combat::DamageResult&) {
    Player::Character* c = character.get();
    // healthPercent is a fraction, while the setting is in percent: a setting of 30 becomes 0.3,
    // so a hit that leaves 0.25 passes.
    if (onCooldown || !c || healthPercent > triggerHpPercent / 100.f) return;
    onCooldown = true;
    if (Combat::CombatEvents* hub = c->combatEvents.get()) {
        // The amount is cut to a whole number, so a share of 30.45 is sent as 30.
        if (regenerateHp)
            hub->InvokeStatChangeAppliedEvent(Combat::Stats::HP_REGEN, static_cast<float>(Truncate(PercentOfMaxHp(*c, regenHpPercent))),
                                              effectDuration);
        if (regenerateMp)
            hub->InvokeStatChangeAppliedEvent(Combat::Stats::MP_REGEN, static_cast<float>(Truncate(PercentOfMaxMp(*c, regenMpPercent))),
                                              effectDuration);
        if (addStatBoost)
            for (const Combat::StatBoost& boost : statBoosts) hub->InvokeStatChangeAppliedEvent(boost.stat, boost.boostValue, effectDuration);
    }
    // Outside the hub check, so the stun does not depend on the player having a CombatEvents.
    if (addAoeStun)
        for (Engine::Collider* collider : OverlapAll(object().world(), object().position(), aoeStunRadius, stunLayerMask))
            if (collider->isTrigger() && LiveEnemyOn(collider->object()))
                if (Combat::CombatEvents* enemyHub = collider->object().GetComponent<Combat::CombatEvents>())
                    enemyHub->InvokeConditionAppliedEvent(Combat::ConditionType::Stun, stunDuration, 0.f, {}, nullptr);
    if (visualEffect) {
        ShowVisual(visualEffect, true);
        Engine::Routines::Start(*this, HideAfter(visualEffect, effectDuration), {.killOnDisable = true});
    }
    PlaySound(soundEffect);
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
