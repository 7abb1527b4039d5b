#pragma once
// The stat sheet of one fighting entity: its level, the per-level base values of its level
// table, and everything folded into each stat (gear modifiers, timed and stackable changes,
// permanent boosts and additions, passive boosts). Results are cached per stat for the current
// level and recomputed on every change; gameplay reads the cache.
//
// Percentage stats read in points through StatValue and as fractions through GetCurrentStat.
#include "foundation/shared/condition_type.h"
#include "combat/stat_change.h"
#include "foundation/shared/stats.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/skill_action.h"

#include <array>
#include <string_view>
#include <vector>

namespace Duskreach::Player {
class CharacterEvents;
}

namespace Duskreach::Combat {

class CombatEvents;
class ConditionDamageHandler;
class EntityStatsProgressionSO;
class Experience;
class IConditionHandler;
class IModifierProvider;
class IRangedEntity;

class EntityStats : public Engine::Component {
public:
    explicit EntityStats(const EntityStatsProgressionSO* progression = nullptr) : entityStatsProgression(progression) {}

    // The level table and the entity's hubs and handlers. Those not set are looked up on the
    // entity's object when the sheet is created; the experience and the player's hub exist
    // only on the player.
    const EntityStatsProgressionSO* entityStatsProgression = nullptr;
    Engine::Handle<CombatEvents> combatEvents;
    Engine::Handle<ConditionDamageHandler> conditionDamageHandler;
    Engine::Handle<Experience> experience;
    Engine::Handle<Player::CharacterEvents> characterEvents;
    // The entity's shooting side, when it has one; others may set it. Held by handle: the
    // component behind it may go before the sheet does. Set it from a handle of the component
    // (Engine::Handle<CombatEntity>(this)), which carries the lifetime.
    Engine::Handle<IRangedEntity> RangedEntity;

    // Queries.
    int GetLevel() const { return currentLevel_; }
    bool IsDead() const { return isDead_; }
    static bool CanBeAdded(Stats stat) { return StatPercentage(stat); }
    // The whole formula at any level, without passive boosts and without the cache.
    float GetStat(Stats stat, int level) const;
    float GetBaseStat(Stats stat, int level) const;
    float GetBaseStat(Stats stat) const { return GetBaseStat(stat, currentLevel_); }
    // The cached value at the current level (percentage stats in points); 0 without an entry.
    float StatValue(Stats stat) const;
    // The same with percentage stats as fractions.
    float GetCurrentStat(Stats stat) const;
    float GetAddedMoveSpeed() const { return 0.01f * Value(permanentStatAdditive_, Stats::MOVE_SPEED); }
    float GetCdReduction() const { return 0.01f * Value(permanentStatAdditive_, Stats::CD_REDUCTION); }
    float GetSkillCostReduction() const { return 0.01f * Value(permanentStatAdditive_, Stats::SKILL_COST_REDUCTION); }
    bool HasCondition(ConditionType condition) const;
    float GetConditionDamageBonus(ConditionType condition) const;
    // The running total of a stat's timed and stackable changes (0 without an entry).
    float ChangeTotal(Stats stat) const { return Value(statChanges_, stat); }
    // The records in force, each occurrence once.
    const std::vector<StatChange>& ActiveChanges() const { return activeChanges_; }
    // The level the experience gives; the current level for an entity without experience.
    int CalculateLevel() const;

    // Changes.
    void InitializeEntityStats(const EntityStatsProgressionSO* progression, int level);
    void RecalculateLevel();
    // A timed change: the total never falls below -88, and the record keeps what was applied,
    // so its expiry gives back exactly what it took.
    void ApplyStatChange(Stats stat, float changeValue, float duration);
    // Changes without a timer, taken back by their owner. A record added twice counts twice
    // and needs two deductions.
    void AddStackableStatChange(const StatChange& statChange);
    void DeductStackableStatChange(const StatChange& statChange) { RemoveStatChange(statChange); }
    // Ends one occurrence of a record; nothing when it is not in force.
    void RemoveStatChange(const StatChange& statChange);
    void DispelBuffs();
    void DispelDebuffs();
    void AddPermanentStatBoost(Stats stat, float change);
    void AddPermanentStat(Stats stat, float value);
    // Each boost replaces the stat's earlier passive boost.
    void SetStatBoostPassives(const std::vector<StatBoost>& boosts);
    // Refills the cache at the current level.
    void UpdateStats();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A stat-keyed table whose entries may be absent.
    struct StatTable {
        std::array<float, kStatCount> value{};
        std::array<bool, kStatCount> present{};
    };
    static float Value(const StatTable& table, Stats stat);
    static void Add(StatTable& table, Stats stat, float amount);

    float Formula(Stats stat, int level) const;
    void CollectProviders() const;
    void ResetDictionaries();
    // Raises the display event for the new total and, when it is back to zero, the removal.
    void AnnounceTotal(Stats stat);
    void Dispel(bool buffs);
    void Subscribe();

    // Handlers.
    void HandleDestroy(CombatEvents* hub, bool isPlayer, int points);
    void HandleStatsDispelled(bool dispelDebuffs, bool dispelBuffs);
    void HandleExperienceGained(int experience);
    void HandleSkillCooldownChanged(float change, Player::SkillAction skill);
    void HandleAbilityCostChanged(float change, Player::SkillAction skill);
    void HandleGameEvent(std::string_view name);

    int currentLevel_ = 1;
    bool isDead_ = false;
    Engine::Handle<Engine::Component> conditionHandlerComponent_;
    IConditionHandler* conditionHandler_ = nullptr;

    std::array<float, kStatCount> cache_{};
    int cacheLevel_ = 0;  // 0: no cache
    StatTable statBoostPassives_;
    StatTable permanentStatAdditive_;
    StatTable permanentStatBoosts_;
    StatTable statChanges_;
    std::vector<StatChange> activeChanges_;
    mutable std::vector<const IModifierProvider*> providers_;
};

}  // namespace Duskreach::Combat
