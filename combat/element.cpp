/*
 * Sets a target burning. ApplyBurn fills a Burn record with the target's components and level and
 * the applier's bonuses, announces the condition and hands the record to the BurningState routine.
 * That routine deals the damage tick by tick and reports hits on non-players to the score, the
 * action chain and the enemy events. Level and bonuses are fixed when the burn starts, while the
 * chain modifier is read again on each tick against a non-player.
 */
#include "combat/element.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "foundation/shared/damage_result.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/text/format.h"
#include "combat/enemy_entity.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Combat {
namespace {

using Foundation::GameStaticEvents;

// Keeps handles rather than raw pointers, because a burn spans many waits and the applier or the
// target can go away in between.
struct Burn {
    Engine::Handle<EntityStats> applier;
    Engine::Handle<Health> target;
    Engine::Handle<EntityStats> targetStats;
    Engine::Handle<CombatEvents> targetEvents;
    float duration = 0.f;
    int level = 1;
    float conditionBonus = 1.f;
    float burnBonus = 1.f;
};

Engine::Routine BurningState(Burn burn) {
    float elapsed = 0.f;
    float accumulated = 0.f;
    float chainModifier = 1.f;
    int ticks = 0;
    for (;;) {
        Health* target = burn.target.get();
        // The negated comparison also ends the loop for a NaN duration. With a duration of 1,
        // ticks land at elapsed 0, 0.25, 0.5 and 0.75, and the fifth pass stops.
        if (!target || !(elapsed < burn.duration) || target->IsDead()) break;
        elapsed += Element::kBurnTickInterval;
        accumulated += Element::kBurnTickInterval;
        const bool onPlayer = target->object().CompareTag(Foundation::Settings::playerTag);
        if (!onPlayer)
            if (const ActionChainManager* chains = ActionChainManager::Instance()) chainModifier = chains->GetChainModifier();
        const float a = Engine::Random::Range(10.f, 20.f);
        const float b = Engine::Random::Range(18.f, 27.f);
        // With level 10, a = 16, b = 20 and the modifiers at 1, the first tick deals 16 * (10 / 20
        // + 1) = 24. The same draws at ticks = 4 give 27.2, rounded to 27.
        const int damage = Engine::RoundToInt(a * (static_cast<float>(burn.level + ticks) / b + 1.f) * chainModifier *
                                      burn.conditionBonus * burn.burnBonus);
        const DamageResult result(burn.applier.get(), burn.targetStats.get(), damage, DamageType::Burn, false, false, false);
        target->TakeDamage(result);
        if (!onPlayer) {
            GameStaticEvents::InvokePointsScoredEvent(damage / 10);
            // Four ticks of 0.25 reach 1, so the chain grows on every fourth tick.
            if (accumulated >= 1.f) {
                if (ActionChainManager* chains = ActionChainManager::Instance()) chains->ActionChained(1);
                accumulated = 0.f;
            }
        }
        // The handle is resolved again because the damage just dealt may have cost the target its
        // object.
        if (Health* t = burn.target.get())
            if (EnemyEntity* enemy = t->object().GetComponent<EnemyEntity>())
                GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, ReactionType::None, Player::PassiveCategory::None,
                                                          Player::SkillAction::None);
        ++ticks;
        co_await Engine::WaitSeconds(Element::kBurnTickInterval);
    }
    if (CombatEvents* hub = burn.targetEvents.get()) hub->InvokeConditionRemovedEvent(ConditionType::Burn);
}

}  // namespace

void Element::ApplyBurn(EntityStats* applier, Health* target, float burnDuration) {
    if (!target) return;
    Engine::Object& o = target->object();
    Burn burn;
    burn.targetStats = o.GetComponent<EntityStats>();
    burn.targetEvents = o.GetComponent<CombatEvents>();
    if (!burn.targetStats || !burn.targetEvents) {
        Engine::Log::Warning("Target does not have EntityStats component");
        return;
    }
    burn.applier = applier;
    burn.target = target;
    burn.duration = burnDuration;
    burn.level = burn.targetStats->GetLevel();
    // Without an applier both bonuses stay at 1. Otherwise a stat of 0.2 and a burn bonus of 0.5
    // multiply to 1.2 * 1.5 = 1.8.
    if (applier) {
        burn.conditionBonus = 1.f + applier->GetCurrentStat(Stats::CONDITION_DMG_BONUS);
        if (const ConditionDamageHandler* h = applier->object().GetComponent<ConditionDamageHandler>())
            burn.burnBonus = 1.f + h->GetConditionDmgBonus(ConditionType::Burn);
    }
    // Raised before the routine starts, so listeners hear of the condition before its first tick
    // or its removal.
    burn.targetEvents->InvokeConditionAppliedEvent(ConditionType::Burn, 0.f, 0.f, Engine::Vec3{}, nullptr);
    // BurningState takes the Burn by value, so the coroutine keeps its own copy after this call
    // returns.
    Engine::Routines::Start(o, BurningState(std::move(burn)), {.killOnDisable = true});
}

}  // namespace Duskreach::Combat
