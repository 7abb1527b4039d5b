/*
 * Returns a share of a hit's damage to the player as life, mana or both. HandleEnemyDamaged
 * filters by damage type, cooldown and chance, works out one amount, hands it out and then calls
 * DrainVisual. Life goes out as a life-steal event on the character's combat hub, while mana is
 * added directly.
 */
#include "talents/sustain/draining_glyph_component.h"

#include "abilities/visuals/particles_linear_attractor.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/mana.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

void DrainingGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
        [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType, Player::PassiveCategory,
               Player::SkillAction) { HandleEnemyDamaged(hit); });
}

void DrainingGlyphComponent::HandleEnemyDamaged(const Combat::DamageResult& hit) {
    Player::Character* c = character.get();
    // The chance is rolled last, so hits of another type or during the cooldown cost no roll.
    if (onCooldown || !c || hit.damageType != damageTypeTrigger || !TalentChance(activationChance)) return;
    onCooldown = true;
    // The amount is not split: if it comes to 12 and both flags are set, the player is offered 12
    // life and 12 mana.
    const int amount = RoundHalfEven(PercentOf(damageDrainPercentage, static_cast<float>(hit.damageAmount)));
    if (hpDrain)
        if (Combat::CombatEvents* hub = c->combatEvents.get())
            hub->InvokeLifeStealEvent(amount, HealthFraction(*c), Player::PassiveCategory::None);
    if (mpDrain)
        if (Combat::Mana* m = c->mana.get()) m->GainMana(amount);
    DrainVisual(hit);
    StartEffectCooldown(effectCooldown);
}

void DrainingGlyphComponent::DrainVisual(const Combat::DamageResult& hit) {
    Player::Character* c = character.get();
    // The plain visual needs neither a pool nor a character, so it is handled before those checks.
    if (!hasParticleAttractor) {
        ShowVisual(drainVisualEffect, true);
        return;
    }
    const Engine::Object* visual = drainVisualEffect.get();
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    if (!visual || !pools || !c) return;
    const Combat::EntityStats* enemy = hit.target.get();
    // The particles start at the enemy only if it still exists; otherwise they start at the
    // character.
    const Engine::Vec3 at = fromEnemyToPlayer && enemy ? enemy->object().position() : c->object().position();
    // The pool may return nothing, in which case the drain has still been paid and only the
    // particles are left out.
    if (auto* attractor = pools->GetFromPool<Abilities::Visuals::ParticlesLinearAttractor>(visual->name(), at))
        attractor->InitializeParticleAttractor(&c->object(), drainParticleSpeed, drainParticleAcceleration, drainParticleColor);
}

}  // namespace Duskreach::Glyphs::Effects
