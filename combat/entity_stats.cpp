/*
 * Folds base values, modifiers and temporary or lasting changes into one cached number per stat.
 * Changes arrive through hub events or direct calls and are written to a table; UpdateStats then
 * gathers the modifier providers, runs Formula for each stat and refills the cache that StatValue
 * and GetCurrentStat read. Timed and stackable changes also leave a record in activeChanges_,
 * which expiry, deduction and dispelling use to take back what was added. A table edit without a
 * following UpdateStats stays invisible to readers of the cache.
 */
#include "combat/entity_stats.h"

#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/condition_handler.h"
#include "combat/entity_stats_progression_so.h"
#include "combat/experience.h"
#include "combat/modifier_provider.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "combat/character_events.h"

#include <cmath>
#include <exception>

namespace Duskreach::Combat {

using Foundation::GameStaticEvents;
using Foundation::Settings;

namespace {

// In points: at -88 a stat that is not a percentage still keeps 1 - 0.88 = 0.12 of its value.
constexpr float kTimedChangeFloor = -88.f;
// Adding and subtracting floats can leave a tiny remainder, so a total closer to zero than this
// counts as zero.
constexpr float kZeroTotal = 0.001f;

// Waits out a timed change, then ends it unless the entity has died meanwhile.
Engine::Routine ExpireStatChange(Engine::Handle<EntityStats> sheet, StatChange record) {
    co_await Engine::WaitSeconds(record.Duration);
    // The sheet may be gone after the wait, so the handle is resolved only now. The record was
    // passed by value and lives in the coroutine itself.
    if (EntityStats* s = sheet.get(); s && !s->IsDead()) s->RemoveStatChange(record);
}

}  // namespace

float EntityStats::Value(const StatTable& table, Stats stat) {
    const int i = static_cast<int>(stat);
    if (i < 0 || i >= kStatCount || !table.present[static_cast<std::size_t>(i)]) return 0.f;
    return table.value[static_cast<std::size_t>(i)];
}

void EntityStats::Add(StatTable& table, Stats stat, float amount) {
    const int i = static_cast<int>(stat);
    if (i < 0 || i >= kStatCount) return;
    const auto k = static_cast<std::size_t>(i);
    table.value[k] = table.present[k] ? table.value[k] + amount : amount;
    table.present[k] = true;
}

// ---- queries ---------------------------------------------------------------------------------

float EntityStats::GetBaseStat(Stats stat, int level) const {
    return entityStatsProgression ? entityStatsProgression->GetStat(stat, level) : 0.f;
}

// Rebuilt before each calculation, so components added or removed since the last one are accounted
// for. The pointers are not owning and serve only the calculation that follows.
void EntityStats::CollectProviders() const {
    providers_.clear();
    for (const auto& c : object().components())
        if (const auto* p = dynamic_cast<const IModifierProvider*>(c.get())) providers_.push_back(p);
}

// Reads providers_ as last collected, so callers run CollectProviders first. Permanent additions
// join the base and are therefore scaled by the percentage modifiers, while additive modifiers are
// not.
float EntityStats::Formula(Stats stat, int level) const {
    const float base = GetBaseStat(stat, level) + Value(permanentStatAdditive_, stat);
    float additive = 0.f;
    float percentage = 0.f;
    for (const IModifierProvider* p : providers_) {
        for (float v : p->GetAdditiveModifiers(stat)) additive += v;
        for (float v : p->GetPercentageModifiers(stat)) percentage += v;
    }
    const float pm = 1.f + 0.01f * percentage;
    float change = Value(statChanges_, stat);
    float boost = Value(permanentStatBoosts_, stat);
    // A percentage stat sums everything in points: base 10, additive 5, percentage 20, change 3
    // and boost 2 give 2 + 3 + 5 + 1.2 x 10 = 22.
    if (CanBeAdded(stat)) return boost + (change + (additive + pm * base));
    change *= 0.01f;
    boost *= 0.01f;
    // For other stats the boost joins the modifier percentage and the change scales the whole:
    // base 100, additive 20, percentage 10, boost 5 and change -20 give 0.8 x (20 + 1.15 x 100) =
    // 108.
    return (1.f + change) * (additive + (pm + boost) * base);
}

float EntityStats::GetStat(Stats stat, int level) const {
    CollectProviders();
    return Formula(stat, level);
}

float EntityStats::StatValue(Stats stat) const {
    const int i = static_cast<int>(stat);
    // A cache filled for another level is not used: after currentLevel_ moves, reads give 0 until
    // UpdateStats runs.
    if (cacheLevel_ != currentLevel_ || cacheLevel_ == 0 || i < 0 || i >= kStatCount) return 0.f;
    return cache_[static_cast<std::size_t>(i)];
}

float EntityStats::GetCurrentStat(Stats stat) const {
    const float v = StatValue(stat);
    return CanBeAdded(stat) ? v * 0.01f : v;
}

bool EntityStats::HasCondition(ConditionType condition) const {
    // The interface pointer cannot tell whether its component still exists; the handle kept beside
    // it can, so both are checked.
    if (!conditionHandler_ || !conditionHandlerComponent_) return false;
    return conditionHandler_->HasCondition(condition);
}

float EntityStats::GetConditionDamageBonus(ConditionType condition) const {
    const ConditionDamageHandler* handler = conditionDamageHandler.get();
    return handler ? handler->GetConditionDmgBonus(condition) : 0.f;
}

// A threshold is the experience at which its level is left behind. With thresholds 100, 250 and
// 450, 99 points give level 1, 100 give level 2, and 450 or more stay at the last level, 3.
int EntityStats::CalculateLevel() const {
    const Experience* exp = experience.get();
    if (!exp || !entityStatsProgression) return currentLevel_;
    const int n = entityStatsProgression->GetLevels(Stats::XP_LVLUP);
    if (n <= 0) {
        Engine::Log::Error("Level table {} has no XP_LVLUP values.", entityStatsProgression->address);
        return currentLevel_;
    }
    const int xp = exp->GetExpPoint();
    for (int level = 1; level <= n; ++level) {
        const auto threshold = static_cast<int>(entityStatsProgression->GetStat(Stats::XP_LVLUP, level));
        if (xp < threshold) return level;
    }
    return n;
}

// ---- changes ---------------------------------------------------------------------------------

void EntityStats::UpdateStats() {
    CollectProviders();
    for (int i = 0; i < kStatCount; ++i) {
        const auto stat = static_cast<Stats>(i);
        const float passive = Value(statBoostPassives_, stat);
        const float value = Formula(stat, currentLevel_);
        // Passive boosts are applied last, over the finished formula: a passive 10 turns 108 into
        // 118.8 for an ordinary stat, and 22 points into 32 for a percentage stat.
        cache_[static_cast<std::size_t>(i)] = CanBeAdded(stat) ? passive + value : (1.f + 0.01f * passive) * value;
    }
    // Marks the cache as valid for this level before the event goes out, so listeners can already
    // read the new values.
    cacheLevel_ = currentLevel_;
    if (Player::CharacterEvents* ce = characterEvents.get()) ce->InvokeStatsValueUpdatedEvent();
}

// Passive boosts are left out of the reset and carry over.
void EntityStats::ResetDictionaries() {
    for (int i = 0; i < kStatCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        for (StatTable* t : {&statChanges_, &permanentStatBoosts_, &permanentStatAdditive_}) {
            t->value[k] = 0.f;
            // Present with zero rather than absent, so the first timed change after a reset is
            // held to the floor and announced.
            t->present[k] = true;
        }
    }
}

void EntityStats::InitializeEntityStats(const EntityStatsProgressionSO* progression, int level) {
    entityStatsProgression = progression;
    isDead_ = false;
    // The given level stands for an entity without experience, and as the fallback when the level
    // table has no thresholds. CalculateLevel reads the new progression, which must be set by
    // then.
    currentLevel_ = level;
    if (experience) currentLevel_ = CalculateLevel();
    ResetDictionaries();
    UpdateStats();
}

void EntityStats::RecalculateLevel() {
    currentLevel_ = CalculateLevel();
    UpdateStats();
}

// Indexes without a range check, so callers pass only stats they have checked. The total is
// displayed before it is snapped to zero and reported as removed.
void EntityStats::AnnounceTotal(Stats stat) {
    const auto k = static_cast<std::size_t>(stat);
    CombatEvents* hub = combatEvents.get();
    if (hub) hub->InvokeStatChangeDisplayedEvent(stat, statChanges_.value[k]);
    if (std::fabs(statChanges_.value[k]) < kZeroTotal) {
        statChanges_.value[k] = 0.f;
        if (hub) hub->InvokeStatChangeRemovedEvent(stat);
    }
}

void EntityStats::ApplyStatChange(Stats stat, float changeValue, float duration) {
    const int i = static_cast<int>(stat);
    if (i < 0 || i >= kStatCount) return;
    const auto k = static_cast<std::size_t>(i);
    if (statChanges_.present[k]) {
        float& total = statChanges_.value[k];
        // The change is trimmed to what fits: at a total of -70, a change of -30 becomes -18 and
        // the total -88. The record below stores -18, so expiry returns the total to -70.
        if (total + changeValue < kTimedChangeFloor) changeValue = kTimedChangeFloor - total;
        total = std::max(total + changeValue, kTimedChangeFloor);
        AnnounceTotal(stat);
    } else {
        statChanges_.value[k] = changeValue;
        statChanges_.present[k] = true;
    }
    UpdateStats();
    StatChange record(stat, changeValue, duration);
    activeChanges_.push_back(record);
    // Without a current world no timer starts, and the change stays until it is removed or
    // dispelled. Disabling the sheet drops the records, and the timer is set to end with it.
    if (Engine::World::TryCurrent())
        Engine::Routines::Start(*this, ExpireStatChange(Engine::Handle<EntityStats>(this), record), {.killOnDisable = true});
}

// Unlike a timed change, this one is added in full, without the floor.
void EntityStats::AddStackableStatChange(const StatChange& statChange) {
    const int i = static_cast<int>(statChange.Stat);
    if (i < 0 || i >= kStatCount) return;
    activeChanges_.push_back(statChange);
    const auto k = static_cast<std::size_t>(i);
    if (statChanges_.present[k]) {
        statChanges_.value[k] += statChange.Change;
        AnnounceTotal(statChange.Stat);
    } else {
        statChanges_.value[k] = statChange.Change;
        statChanges_.present[k] = true;
    }
    UpdateStats();
}

void EntityStats::RemoveStatChange(const StatChange& statChange) {
    // The last occurrence goes, so a record added twice needs two removals.
    auto it = std::find(activeChanges_.rbegin(), activeChanges_.rend(), statChange);
    // A timer can run out after a dispel has taken its record; if no equal one is left, the total
    // must not be touched again.
    if (it == activeChanges_.rend()) return;
    const StatChange record = *it;
    // A reverse iterator's base is one element further on, so it is advanced first to make erase
    // hit the found record.
    activeChanges_.erase(std::next(it).base());
    const auto k = static_cast<std::size_t>(record.Stat);
    if (statChanges_.present[k]) {
        statChanges_.value[k] -= record.Change;
        AnnounceTotal(record.Stat);
    }
    UpdateStats();
}

void EntityStats::Dispel(bool buffs) {
    // Collected first because RemoveStatChange erases from activeChanges_, which would invalidate
    // a loop over it. A change of exactly zero is neither buff nor debuff and stays.
    std::vector<StatChange> doomed;
    for (const StatChange& c : activeChanges_)
        if (buffs ? c.Change > 0.f : c.Change < 0.f) doomed.push_back(c);
    try {
        for (const StatChange& c : doomed) RemoveStatChange(c);
    } catch (const std::exception& e) {
        // Removals already made stand, and the remaining records stay in force.
        Engine::Log::Error("Dispel stopped: {}", e.what());
    }
}

void EntityStats::DispelBuffs() { Dispel(true); }
void EntityStats::DispelDebuffs() { Dispel(false); }

// A boost adds to the percentage, a permanent stat to the base. For an ordinary stat with base 100
// and 20 percent from modifiers, a boost of 10 gives 1.3 x 100 = 130, while adding 10 gives 1.2 x
// 110 = 132.
void EntityStats::AddPermanentStatBoost(Stats stat, float change) {
    Add(permanentStatBoosts_, stat, change);
    UpdateStats();
}

void EntityStats::AddPermanentStat(Stats stat, float value) {
    Add(permanentStatAdditive_, stat, value);
    UpdateStats();
}

// Stats not in the list keep the passive boost they had.
void EntityStats::SetStatBoostPassives(const std::vector<StatBoost>& boosts) {
    for (const StatBoost& b : boosts) {
        const int i = static_cast<int>(b.stat);
        if (i < 0 || i >= kStatCount) continue;
        statBoostPassives_.value[static_cast<std::size_t>(i)] = b.boostValue;
        statBoostPassives_.present[static_cast<std::size_t>(i)] = true;
    }
    UpdateStats();
}

// ---- handlers --------------------------------------------------------------------------------

void EntityStats::HandleDestroy(CombatEvents*, bool, int) { isDead_ = true; }

void EntityStats::HandleStatsDispelled(bool dispelDebuffs, bool dispelBuffs) {
    if (dispelDebuffs) DispelDebuffs();
    if (dispelBuffs) DispelBuffs();
    // Needed when a dispel was cut short by an exception, which can skip the refill inside
    // RemoveStatChange.
    UpdateStats();
}

// The amount is ignored, since the level follows from the experience total. One gain may cross
// several levels but raises a single level-up event, and a lower result is ignored here.
void EntityStats::HandleExperienceGained(int) {
    const int level = CalculateLevel();
    if (level <= currentLevel_) return;
    currentLevel_ = level;
    // The sheet's own level-up handler recomputes.
    if (Player::CharacterEvents* ce = characterEvents.get())
        ce->InvokeLevelUpEvent();
    else
        UpdateStats();
}

void EntityStats::HandleSkillCooldownChanged(float change, Player::SkillAction skill) {
    // Only a change aimed at no particular skill belongs to the whole entity. It is stored in
    // points, so 10 reads as 0.1 from GetCdReduction.
    if (skill != Player::SkillAction::None) return;
    AddPermanentStat(Stats::CD_REDUCTION, change);
}

void EntityStats::HandleAbilityCostChanged(float change, Player::SkillAction skill) {
    if (skill != Player::SkillAction::None) return;
    AddPermanentStat(Stats::SKILL_COST_REDUCTION, change);
}

void EntityStats::HandleGameEvent(std::string_view name) {
    if (name != Settings::characterRevive) return;
    isDead_ = false;
    // Expiry skips a dead entity, so changes that ran out during death are still in force here and
    // are cleared with the rest.
    DispelBuffs();
    DispelDebuffs();
}

// ---- lifecycle -------------------------------------------------------------------------------

void EntityStats::OnCreate() {
    Engine::Object& o = object();
    if (!combatEvents) combatEvents = o.GetComponent<CombatEvents>();
    if (!conditionDamageHandler) conditionDamageHandler = o.GetComponent<ConditionDamageHandler>();
    if (!experience) experience = o.GetComponent<Experience>();
    if (!characterEvents) characterEvents = o.GetComponent<Player::CharacterEvents>();
    // The first component that implements the interface is used.
    for (const auto& c : o.components()) {
        if (auto* h = dynamic_cast<IConditionHandler*>(c.get())) {
            conditionHandler_ = h;
            conditionHandlerComponent_ = c.get();
            break;
        }
    }
    currentLevel_ = 1;
    isDead_ = false;
}

void EntityStats::OnStart() {
    isDead_ = false;
    // Without experience the level stays as it was, 1 from OnCreate or the one given to
    // InitializeEntityStats.
    if (experience) currentLevel_ = CalculateLevel();
    ResetDictionaries();
    UpdateStats();
}

void EntityStats::Subscribe() {
    if (CombatEvents* hub = combatEvents.get()) {
        Keep(hub->OnDestroy.Subscribe(this, &EntityStats::HandleDestroy));
        Keep(hub->OnStatChangeApplied.Subscribe(this, &EntityStats::ApplyStatChange));
        Keep(hub->OnPermanentStatChangeApplied.Subscribe(this, &EntityStats::AddPermanentStatBoost));
        Keep(hub->OnPermanentStatAdded.Subscribe(this, &EntityStats::AddPermanentStat));
        Keep(hub->OnStatsDispelled.Subscribe(this, &EntityStats::HandleStatsDispelled));
    }
    Player::CharacterEvents* ce = characterEvents.get();
    if (ce && experience) Keep(ce->OnExperienceGained.Subscribe(this, &EntityStats::HandleExperienceGained));
    if (ce) {
        // HandleExperienceGained relies on this subscription to refill the cache; without it,
        // stats would read 0 after a level-up.
        Keep(ce->OnLevelUp.Subscribe(this, &EntityStats::UpdateStats));
        Keep(ce->OnGearChanged.Subscribe(this, &EntityStats::UpdateStats));
        Keep(ce->OnStatBoostAcquired.Subscribe(this, &EntityStats::SetStatBoostPassives));
        Keep(ce->OnSkillCooldownChanged.Subscribe(this, &EntityStats::HandleSkillCooldownChanged));
        Keep(ce->OnAbilityCostChanged.Subscribe(this, &EntityStats::HandleAbilityCostChanged));
        // Only an entity with a character hub listens for the revive event.
        Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &EntityStats::HandleGameEvent));
    }
}

void EntityStats::OnEnable() { Subscribe(); }

// Timed and stackable changes end here without removal events, while permanent and passive values
// are kept.
void EntityStats::OnDisable() {
    statChanges_ = {};
    activeChanges_.clear();
}

void EntityStats::OnDestroy() { OnDisable(); }

}  // namespace Duskreach::Combat
