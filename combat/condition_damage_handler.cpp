/*
 * Turns condition events from an entity's hub into timed damage and mana drain. An applied event
 * passes the immunity check, updates the stack count and starts a routine that replaces the
 * previous one for that condition. Each tick computes its amount from the stacks and the applier's
 * stats, hits the entity's health and reports progress to the hub. Expiry, cleansing, destruction
 * and the player's death all end stacks through RemoveConditions. Burn is only counted here, while
 * sap has its own routine and no stacks.
 */
#include "combat/condition_damage_handler.h"

#include "combat/combat_events.h"
#include "combat/condition_handler.h"
#include "foundation/shared/damage_result.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "engine/text/format.h"
#include "combat/enemy_entity.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Combat {

using Foundation::GameStaticEvents;
using Foundation::Settings;

// ---- queries ---------------------------------------------------------------------------------

const ConditionDamageHandler::StackRule* ConditionDamageHandler::RuleOf(ConditionType type) {
    // A null rule marks a type that doesn't stack. ApplyStackableCondition tests for it before
    // starting the routine, which dereferences the rule unchecked.
    switch (type) {
        case ConditionType::Poison: return &kPoison;
        case ConditionType::Bleed: return &kBleed;
        case ConditionType::Decay: return &kDecay;
        default: return nullptr;
    }
}

ConditionDamageHandler::Running* ConditionDamageHandler::RunningOf(ConditionType type) {
    // Reuses the const lookup so the mapping exists once. Casting const away is valid because this
    // overload runs on a non-const object and the result points to its own members.
    return const_cast<Running*>(std::as_const(*this).RunningOf(type));
}

const ConditionDamageHandler::Running* ConditionDamageHandler::RunningOf(ConditionType type) const {
    switch (type) {
        case ConditionType::Poison: return &poison_;
        case ConditionType::Bleed: return &bleed_;
        case ConditionType::Decay: return &decay_;
        default: return nullptr;
    }
}

int ConditionDamageHandler::BonusIndex(ConditionType type) {
    // The numbers are positions in conditionDmgBonuses_ and must stay in range of its four
    // entries. Burn has a bonus slot although it has no stack rule.
    switch (type) {
        case ConditionType::Poison: return 0;
        case ConditionType::Bleed: return 1;
        case ConditionType::Decay: return 2;
        case ConditionType::Burn: return 3;
        default: return -1;
    }
}

bool ConditionDamageHandler::HasCondition(ConditionType type) const {
    if (type == ConditionType::Burn) return activeBurns_ > 0;
    if (type == ConditionType::None)
        return poison_.stacks > 0 || bleed_.stacks > 0 || decay_.stacks > 0 || activeBurns_ > 0;
    // Types without a stack record, sap among them, end up here with a null pointer and give
    // false.
    const Running* r = RunningOf(type);
    return r && r->stacks > 0;
}

int ConditionDamageHandler::GetConditionStacks(ConditionType type) const {
    const Running* r = RunningOf(type);
    return r ? r->stacks : 0;
}

float ConditionDamageHandler::GetConditionDmgBonus(ConditionType type) const {
    const int i = BonusIndex(type);
    return i < 0 ? 0.f : conditionDmgBonuses_[static_cast<std::size_t>(i)];
}

// The raw interface pointer cannot tell whether its component still exists, so the component
// handle stored with it is tested before the call.
bool ConditionDamageHandler::CanApply(ConditionType type) const {
    // An entity without a condition handler (a prop, a hazard) takes what it is given.
    if (!conditionHandler_ || !conditionHandlerComponent_) return true;
    return conditionHandler_->CanApplyCondition(type);
}

bool ConditionDamageHandler::HealthDead() const {
    const Health* h = healthComponent.get();
    // A missing health component counts as dead, so an object without one can receive neither
    // stacks nor sap.
    return !h || h->IsDead();
}

// ---- stacks ----------------------------------------------------------------------------------

int ConditionDamageHandler::TickAmount(ConditionType type, const EntityStats* applier) const {
    const float cdb = applier ? applier->StatValue(Stats::CONDITION_DMG_BONUS) : 0.f;
    const float b = applier ? applier->GetConditionDamageBonus(type) : 0.f;
    const auto stacks = static_cast<float>(GetConditionStacks(type));
    if (type == ConditionType::Poison) {
        const Health* h = healthComponent.get();
        const auto hp = static_cast<float>(h ? h->GetCurrentHp() : 0);
        // Poison scales with the receiver's current health, so its ticks shrink as health falls.
        // With 5 stacks, 1000 HP and no bonuses a tick is 5 * 1000 * 0.005 = 25; a condition bonus
        // of 20 and a type bonus of 0.1 make it 25 * 1.2 * 1.1 = 33.
        return Engine::RoundToInt(stacks * hp * 0.005f * (1.f + cdb / 100.f) * (1.f + b));
    }
    // Bleed draws on the applier's ATK and decay on its MAG. Once the applier is gone the power is
    // 0, and so is the tick, whereas poison goes on without its bonuses.
    const float power = applier ? applier->StatValue(type == ConditionType::Bleed ? Stats::ATK : Stats::MAG) : 0.f;
    const EntityStats* receiver = entityStatsComponent.get();
    const auto gap = static_cast<float>((applier ? applier->GetLevel() : 0) - (receiver ? receiver->GetLevel() : 0));
    const float v = Engine::Random::Range(-0.1f, 0.1f);
    // Each level the applier is ahead adds 2%, and each level behind takes 2% off. Power 200, 5
    // stacks and a gap of 5 give 200 * 0.08 * 5 * 1.1 = 88 without bonuses; the variance, drawn
    // anew for each tick, moves that between about 79 and 97.
    return Engine::RoundToInt(power * 0.08f * stacks * (1.f + 0.02f * gap) * (1.f + v) * (1.f + cdb / 100.f) * (1.f + b));
}

Engine::Routine ConditionDamageHandler::StackableConditionEntityRoutine(Engine::Handle<ConditionDamageHandler> self,
                                                                       ConditionType type, int stacks,
                                                                       Engine::Handle<EntityStats> applier) {
    // The routine is static and holds handles instead of pointers, since the entity or the applier
    // may disappear during a wait. Both are looked up again on each pass.
    const StackRule& rule = *RuleOf(type);
    const Engine::RoutineHandle me = Engine::Routines::Current();
    float remaining = rule.duration;
    for (;;) {
        ConditionDamageHandler* h = self.get();
        // Leaving here does not reset the stored stack count; that is the job of RemoveConditions,
        // which the destroy and player death handlers call.
        if (!h || stacks <= 0 || h->HealthDead() || h->playerIsDead_) co_return;
        const DamageResult result(applier.get(), h->entityStatsComponent.get(), h->TickAmount(type, applier.get()),
                                  rule.damageType, false, false, false);
        if (Health* health = h->healthComponent.get()) health->TakeDamage(result);
        // A handler of the hit may have re-applied or removed the condition: this run is over.
        h = self.get();
        if (!h || !me.alive()) co_return;
        if (h->isEnemy_)
            if (EnemyEntity* e = h->enemy.get())
                GameStaticEvents::InvokeEnemyDamagedEvent(e->AsEnemy(), result, ReactionType::None, Player::PassiveCategory::None,
                                                          Player::SkillAction::None);
        if (CombatEvents* hub = h->combatEventsComponent.get())
            hub->InvokeStackableConditionAppliedEvent(type, stacks, 1.f - remaining / rule.duration);
        // The timer is tested after the hit, so a tick also lands at the very end. Bleed, with 4
        // seconds at 0.5 second steps, ticks at 0, 0.5 and so on up to 4, which makes 9 ticks, and
        // its reported progress runs from 0 to 1.
        if (remaining <= 0.f) {
            h->RemoveConditions(type);
            co_return;
        }
        co_await Engine::WaitSeconds(rule.interval);
        remaining -= rule.interval;
    }
}

void ConditionDamageHandler::ApplyStackableCondition(ConditionType type, int added, EntityStats* applier) {
    if (HealthDead()) return;
    const StackRule* rule = RuleOf(type);
    Running* run = RunningOf(type);
    if (!rule || !run) return;
    // The sum is capped at the rule's maximum: 8 poison stacks plus 5 become 10. A result of 0
    // still starts a routine, which ends at its first check.
    run->stacks = std::clamp(run->stacks + added, 0, rule->maxStacks);
    // The old run must end before the new one starts, or two routines would tick for the same
    // condition. The new one begins with the full duration.
    run->routine.Kill();
    run->routine.Reset();
    // Without a current world the stacks are still recorded, but no routine is started to tick
    // them.
    if (Engine::World::TryCurrent())
        run->routine = Engine::Routines::Start(
            *this, StackableConditionEntityRoutine(Engine::Handle<ConditionDamageHandler>(this), type, run->stacks,
                                                   Engine::Handle<EntityStats>(applier)),
            {.killOnDisable = true});
    if (isPlayer_) GameStaticEvents::InvokePlayerConditionAppliedEvent(type, run->stacks);
}

void ConditionDamageHandler::RemoveConditions(ConditionType type) {
    Running* run = RunningOf(type);
    if (!run) return;
    // Cleared before the events go out, so a listener that asks for the stacks already reads 0.
    run->stacks = 0;
    if (CombatEvents* hub = combatEventsComponent.get()) hub->InvokeConditionRemovedEvent(type);
    if (isPlayer_) GameStaticEvents::InvokePlayerConditionAppliedEvent(type, 0);
    run->routine.Kill();
    run->routine.Reset();
}

void ConditionDamageHandler::RemoveConditionStacks(ConditionType type, int& stacksRemoved, bool allStacks) {
    if (allStacks) {
        // The sum has to be taken before the removals zero the counts: 3 poison and 2 bleed report
        // 5. The type argument plays no part in this branch, and burn and sap stay.
        stacksRemoved = poison_.stacks + bleed_.stacks + decay_.stacks;
        RemoveConditions(ConditionType::Bleed);
        RemoveConditions(ConditionType::Poison);
        RemoveConditions(ConditionType::Decay);
        return;
    }
    stacksRemoved = GetConditionStacks(type);
    RemoveConditions(type);
}

// ---- sap -------------------------------------------------------------------------------------

Engine::Routine ConditionDamageHandler::SapRoutine(Engine::Handle<ConditionDamageHandler> self, int amount) {
    float remaining = kSapDuration;
    for (;;) {
        ConditionDamageHandler* h = self.get();
        if (!h) co_return;
        // Expiry is tested before the drain, unlike in the stack routine, so sap takes mana 10
        // times, at seconds 0 to 9, and is removed at second 10.
        if (remaining <= 0.f) {
            h->RemoveSap();
            co_return;
        }
        if (h->HealthDead() || h->playerIsDead_) co_return;
        if (Mana* mana = h->manaComponent.get()) mana->ConsumeMana(amount);
        if (CombatEvents* hub = h->combatEventsComponent.get())
            hub->InvokeStackableConditionAppliedEvent(ConditionType::Sap, 1, 1.f - remaining / kSapDuration);
        co_await Engine::WaitSeconds(1.f);
        remaining -= 1.f;
    }
}

void ConditionDamageHandler::RemoveSap() {
    sapCoroutine_.Kill();
    sapCoroutine_.Reset();
    if (CombatEvents* hub = combatEventsComponent.get()) hub->InvokeConditionRemovedEvent(ConditionType::Sap);
}

void ConditionDamageHandler::ApplySap() {
    if (HealthDead()) return;
    // Clears a running sap so that drains never overlap. The removal is announced on the first
    // application too, when there was nothing to remove.
    RemoveSap();
    const Mana* mana = manaComponent.get();
    // The amount is fixed at application, and later changes of maximum mana don't alter it. A
    // maximum of 400 gives 400 * 0.025 = 10 per drain, 100 over the full duration.
    const int amount = Engine::RoundToInt(static_cast<float>(mana ? mana->GetMaxMp() : 0) * kSapShare);
    if (Engine::World::TryCurrent())
        sapCoroutine_ = Engine::Routines::Start(*this, SapRoutine(Engine::Handle<ConditionDamageHandler>(this), amount),
                                                {.killOnDisable = true});
}

// ---- handlers --------------------------------------------------------------------------------

void ConditionDamageHandler::HandleConditionApplied(ConditionType type, float, float value, Engine::Vec3, EntityStats* applier) {
    switch (type) {
        case ConditionType::Burn:
            // Only the count is kept, because overlapping burns end separately and the entity
            // burns until the last one is removed.
            if (CanApply(type)) ++activeBurns_;
            break;
        case ConditionType::Poison:
        case ConditionType::Bleed:
        case ConditionType::Decay:
            // The stack count travels as a float; one that no int can hold is bad data.
            if (!std::isfinite(value) || std::fabs(value) >= 2147483648.f) {
                Engine::Log::Error("Condition {} with a stack count of {} ignored.", static_cast<int>(type), value);
                break;
            }
            // The cast drops the fraction, so 2.9 adds 2 stacks. It relies on the range check
            // above, as converting a float that doesn't fit into an int is undefined behaviour.
            if (CanApply(type)) ApplyStackableCondition(type, static_cast<int>(value), applier);
            break;
        case ConditionType::Sap:
            if (!CanApply(type)) break;
            if (!manaComponent) {
                Engine::Log::Warning("Mana component is null. Cannot apply sap condition.");
                break;
            }
            ApplySap();
            break;
        default:
            break;
    }
}

void ConditionDamageHandler::HandleConditionRemoved(ConditionType type) {
    // The floor at 0 matters when a burn's removal arrives after OnDisable has already cleared the
    // count; a negative count would hide the next burn.
    if (type == ConditionType::Burn) activeBurns_ = std::max(activeBurns_ - 1, 0);
}

void ConditionDamageHandler::HandleConditionsCleansed(bool all, ConditionType type) {
    if (!all) {
        RemoveConditions(type);
        return;
    }
    // Burn is left out because its count follows the removal events handled in
    // HandleConditionRemoved.
    RemoveConditions(ConditionType::Poison);
    RemoveConditions(ConditionType::Bleed);
    RemoveConditions(ConditionType::Decay);
    RemoveSap();
}

void ConditionDamageHandler::HandleEnhanceConditionDamage(ConditionType type, float bonus) {
    const int i = BonusIndex(type);
    // The bonus arrives in percent and is stored as a fraction, adding up over calls: 15 and then
    // 10 give 0.25. Types without a slot are ignored.
    if (i >= 0) conditionDmgBonuses_[static_cast<std::size_t>(i)] += bonus / 100.f;
}

void ConditionDamageHandler::HandleDestroy(CombatEvents*, bool, int) {
    RemoveConditions(ConditionType::Poison);
    RemoveConditions(ConditionType::Bleed);
    RemoveConditions(ConditionType::Decay);
}

void ConditionDamageHandler::HandleGameEvent(std::string_view name) {
    if (name == Settings::characterDeath) {
        // Set before the removals, so a routine that a listener starts in response ends at its
        // first check.
        playerIsDead_ = true;
        RemoveConditions(ConditionType::Poison);
        RemoveConditions(ConditionType::Bleed);
        RemoveConditions(ConditionType::Decay);
    } else if (name == Settings::characterRevive) {
        playerIsDead_ = false;
    }
}

// ---- lifecycle -------------------------------------------------------------------------------

void ConditionDamageHandler::OnCreate() {
    Engine::Object& o = object();
    if (!enemy) enemy = o.GetComponent<EnemyEntity>();
    if (!healthComponent) healthComponent = o.GetComponent<Health>();
    if (!entityStatsComponent) entityStatsComponent = o.GetComponent<EntityStats>();
    if (!combatEventsComponent) combatEventsComponent = o.GetComponent<CombatEvents>();
    if (!manaComponent) manaComponent = o.GetComponent<Mana>();
    // The condition handler is known only by its interface, so the components are searched with a
    // cast; the first match is used.
    for (const auto& c : o.components()) {
        if (auto* h = dynamic_cast<IConditionHandler*>(c.get())) {
            conditionHandler_ = h;
            conditionHandlerComponent_ = c.get();
            break;
        }
    }
    // Having mana is what makes an entity the player here, so both flags must be set after the
    // lookups above.
    isPlayer_ = static_cast<bool>(manaComponent);
    isEnemy_ = static_cast<bool>(enemy);
    playerIsDead_ = false;
    conditionDmgBonuses_.fill(0.f);
}

void ConditionDamageHandler::OnEnable() {
    if (CombatEvents* hub = combatEventsComponent.get()) {
        Keep(hub->OnConditionApplied.Subscribe(this, &ConditionDamageHandler::HandleConditionApplied));
        Keep(hub->OnConditionRemoved.Subscribe(this, &ConditionDamageHandler::HandleConditionRemoved));
        Keep(hub->OnConditionsCleansed.Subscribe(this, &ConditionDamageHandler::HandleConditionsCleansed));
        Keep(hub->OnEnhanceConditionDamage.Subscribe(this, &ConditionDamageHandler::HandleEnhanceConditionDamage));
        Keep(hub->OnDestroy.Subscribe(this, &ConditionDamageHandler::HandleDestroy));
    }
    // Subscribed even when the entity has no hub, since the player's death and revival are
    // announced globally.
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &ConditionDamageHandler::HandleGameEvent));
}

void ConditionDamageHandler::OnDisable() {
    // Burns end with the object's deactivation without announcing it.
    activeBurns_ = 0;
}

}  // namespace Duskreach::Combat
