/*
 * Rewards a kill by the player with health, mana and timed stat boosts, each behind its own flag.
 * The defeat event passes the destroyer to HandleEnemyDefeated, which pays all enabled rewards
 * together under one cooldown.
 */
#include "talents/sustain/enemy_defeated_glyph_component.h"

#include "combat/combat_events.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void EnemyDefeatedGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnEnemyDefeated.Subscribe(
        [this](Engine::Handle<Enemies::Enemy>, Engine::Handle<Combat::EntityStats> destroyer, int) { HandleEnemyDefeated(destroyer); });
    onCooldown = false;
    cooldownTimer = 0.f;
    ShowVisual(visualEffect, false);
}

void EnemyDefeatedGlyphComponent::HandleEnemyDefeated(Engine::Handle<Combat::EntityStats> destroyer) {
    Player::Character* c = character.get();
    // Kills by others, or with no known destroyer, leave the cooldown untouched.
    if (onCooldown || !c || !IsPlayer(destroyer.get())) return;
    onCooldown = true;
    // The sum is rounded once, with ties going to the even number: 5 percent of 130 health is 6.5
    // and heals 6, while a base of 1 makes it 7.5 and heals 8.
    if (healOnKill) {
        if (Combat::Health* h = c->health.get())
            h->Heal(static_cast<float>(RoundHalfEven(PercentOfMaxHp(*c, healPercentage) + baseHealAmount)), Combat::HealType::None);
        ShowVisual(visualEffect, true);
    }
    if (gainMpOnKill) {
        if (Combat::Mana* m = c->mana.get()) m->GainMana(RoundHalfEven(PercentOfMaxMp(*c, mpGainPercentage) + baseMpGainAmount));
        // Health and mana share this visual; a talent that only grants boosts shows none.
        ShowVisual(visualEffect, true);
    }
    if (statBoostOnKill)
        if (Combat::CombatEvents* hub = c->combatEvents.get())
            for (const Combat::StatBoost& boost : statBoosts) hub->InvokeStatChangeAppliedEvent(boost.stat, boost.boostValue, boostDuration);
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
