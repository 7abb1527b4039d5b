/*
 * Answers chosen combat and character events with a timed regeneration change, a visual and a
 * cooldown. Applying the talent subscribes one callback for each trigger that is switched on;
 * those for damage, healing and mana filter their event first, and all of them end in Trigger.
 * Trigger adds a flat part to a share of the character's maximum, raises the sum on the
 * character's hub and starts the cooldown that refuses further triggers.
 */
#include "talents/sustain/regeneration_glyph_component.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void RegenerationGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    // Has to come first, because CharacterHub reads the handle cached here. Without a character
    // both hub and events are null, and just the dealt trigger, which listens to a game-wide
    // event, can still be subscribed.
    Player::Character* c = CacheCharacter();
    Combat::CombatEvents* hub = CharacterHub();
    Player::CharacterEvents* events = c ? c->characterEvents.get() : nullptr;
    if (onDamageDealtTrigger)
        listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType, Player::PassiveCategory,
                   Player::SkillAction) {
                if (hit.damageType == damageType) Trigger();
            });
    if (onDamageTakenTrigger && hub)
        listening_ += hub->OnTakeDamage.Subscribe([this](float, int, const Combat::DamageResult& hit) {
            if (hit.damageType == damageType) Trigger();
        });
    if (onHealTrigger && hub)
        listening_ += hub->OnHeal.Subscribe([this](float, int, int, Combat::HealType type) {
            if (type == healType) Trigger();
        });
    if (onMpChangeTrigger && events)
        listening_ += events->OnManaChanged.Subscribe([this](int, int change, float, bool) {
            // A change of 0 passes either way.
            if (positiveMpChange ? change >= 0 : change <= 0) Trigger();
        });
    if (onElementInfuseTrigger && events)
        listening_ += events->OnElementInfused.Subscribe([this](const Combat::Element*, float) { Trigger(); });
    onCooldown = false;
    cooldownTimer = 0.f;
    ShowVisual(visualEffect, false);
}

void RegenerationGlyphComponent::Trigger() {
    if (onCooldown) return;
    // Set before the stat change is raised, so that an event raised in answer to it that leads
    // back here is refused.
    onCooldown = true;
    Player::Character* c = character.get();
    const bool hp = regenStat == Combat::Stats::HP_REGEN, mp = regenStat == Combat::Stats::MP_REGEN;
    if (c && (hp || mp)) {
        // Each part truncated on its own before the sum.
        const float share = hp ? PercentOfMaxHp(*c, percentageRegen) : PercentOfMaxMp(*c, percentageRegen);
        // With baseRegen 2.7 and a share of 1.6 this gives 2 + 1 = 3; truncating the sum 4.3 would
        // give 4.
        const int change = Truncate(baseRegen) + Truncate(share);
        if (Combat::CombatEvents* hub = c->combatEvents.get()) hub->InvokeStatChangeAppliedEvent(regenStat, static_cast<float>(change), regenDuration);
    }
    // The visual and the cooldown also start when no change was sent, for want of a character or
    // with another stat chosen.
    ShowVisualFor(visualEffect, regenDuration);
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
