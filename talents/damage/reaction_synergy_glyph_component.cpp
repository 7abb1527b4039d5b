/*
 * Follows a listed reaction on a living enemy with a second, delayed strike. HandleEnemyDamaged
 * computes the extra damage at the moment of the hit and passes it by value to DelayedReaction,
 * which needs nothing from the component afterwards.
 */
#include "talents/damage/reaction_synergy_glyph_component.h"

#include "combat/action_chain_manager.h"
#include "combat/enemy_entity.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

namespace {

Engine::Routine DelayedReaction(Engine::Handle<Combat::EnemyEntity> enemy, Combat::DamageResult extra, float delay,
                                const Abilities::ImpactEffectSO* visual) {
    co_await Engine::WaitSeconds(delay);
    // The enemy may die or vanish during the delay, so the handle is resolved only now. In that
    // case there is no visual, no damage and no chain stack.
    Combat::EnemyEntity* e = enemy.get();
    if (!e || !IsAlive(e->health.get())) co_return;
    PlayImpact(visual, AimPoint(*e));
    Strike(*e->health.get(), extra);
    if (Combat::ActionChainManager* chains = Combat::ActionChainManager::Instance()) chains->ReactionChained(1);
}

}  // namespace

void ReactionSynergyGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
        [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType reaction, Player::PassiveCategory,
               Player::SkillAction) { HandleEnemyDamaged(hit, reaction); });
    onCooldown = false;
    cooldownTimer = 0.f;
}

void ReactionSynergyGlyphComponent::HandleEnemyDamaged(const Combat::DamageResult& hit, Combat::ReactionType reaction) {
    Combat::EnemyEntity* enemy = LiveEnemyOf(hit.target.get());
    if (onCooldown || !enemy || !Contains(reactionTypes, reaction)) return;
    // The cooldown begins at the first hit, not at the delayed one, and blocks the extra strike
    // from starting another if Reaction is matched.
    onCooldown = true;
    // Despite its name the multiplier is a percentage: 50 on a hit of 80 adds 40.
    const Combat::DamageResult extra = BuiltDamage(hit.caster.get(), hit.target.get(),
                                                   RoundHalfEven(PercentOf(extraDamageMultiplier, static_cast<float>(hit.damageAmount))),
                                                   Combat::DamageType::Reaction);
    Engine::Routines::Start(DelayedReaction(enemy, extra, damageDelay, pooledVisualEffect));
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
