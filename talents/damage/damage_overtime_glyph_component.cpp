/*
 * Starts a routine of repeated strikes after a matching hit. HandleEnemyDamaged fixes the tick
 * damage once from that hit, and Ticks then runs without touching the component, so the cooldown
 * is counted from the hit and not from the last tick.
 */
#include "talents/damage/damage_overtime_glyph_component.h"

#include "combat/enemy_entity.h"
#include "combat/health.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

namespace {

Engine::Routine Ticks(Engine::Handle<Combat::Health> health, Combat::DamageResult tick, float duration, float interval) {
    float timer = 0.f;
    // The first strike comes before any wait. With duration 5 and interval 2 the timer goes 0, 2,
    // 4, 6, which gives three strikes.
    while (timer < duration && IsAlive(health.get())) {
        timer += interval;
        Strike(*health.get(), tick);
        co_await Engine::WaitSeconds(interval);
    }
}

}  // namespace

void DamageOvertimeGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
        [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType, Player::PassiveCategory,
               Player::SkillAction) { HandleEnemyDamaged(hit); });
    onCooldown = false;
    cooldownTimer = 0.f;
}

void DamageOvertimeGlyphComponent::HandleEnemyDamaged(const Combat::DamageResult& hit) {
    Combat::EnemyEntity* enemy = LiveEnemyOf(hit.target.get());
    if (onCooldown || hit.damageType != damageType || !enemy) return;
    // Set before the ticks start, so a tick of the same type cannot set off further ticks.
    onCooldown = true;
    const Combat::DamageResult tick = BuiltDamage(hit.caster.get(), hit.target.get(),
                                                  RoundHalfEven(PercentOf(percentageOfDamage, static_cast<float>(hit.damageAmount))), damageType);
    Engine::Routines::Start(Ticks(enemy->health, tick, effectDuration, tickInterval));
    StartEffectCooldown(effectCooldown);
}

}  // namespace Duskreach::Glyphs::Effects
