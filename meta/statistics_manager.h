#pragma once
// The run's statistics keeper: the score with its chain multipliers, the floor records, the
// damage dealt and taken by type, action, reaction and passive, heals and shields, element and
// reaction counts, the enemies defeated with their points and the Rozuvov picked up. The
// running tables ride in the run record so that a continued run keeps them; the manager also
// shows the run statistics screen.
#include "engine/core/handle.h"
#include "engine/save/save_participant.h"
#include "foundation/shared/biome.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/singleton.h"
#include "foundation/shared/character_class.h"
#include "meta/persistent_class_statistics.h"
#include "meta/run_statistic_data.h"
#include "meta/statistic_type.h"
#include "meta/statistic_value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Duskreach::Combat {
struct DamageResult;
enum class ReactionType : int;
enum class HealType : int;
class Element;
class Reaction;
}  // namespace Duskreach::Combat
namespace Duskreach::Player {
enum class SkillAction : int;
}

namespace Duskreach::Meta {

// It also keeps the lifetime statistics of every class, one save record shared by the town and
// the run scene (both name the manager's object kObjectName); an ended run folds into them once,
// at the first save after its end.
class StatisticsManager : public Foundation::Singleton<StatisticsManager>, public Engine::SaveParticipant {
public:
    static constexpr const char* kObjectName = "StatisticsManager";
    // The account's player id, set by the game's set-up.
    static inline std::function<std::string()> accountPlayerId;

    int enemyPoints = 0;       // points of the enemies defeated in the run
    int runRozuvovGained = 0;  // Rozuvov picked up in the run
    // The run statistics screen of the run scene; may be absent.
    Engine::ObjectHandle statisticsCanvas;

    bool statisticsCanvasShown() const;
    // The screen with the player's controls off, and closed with them on again.
    void EnableStatisticsCanvas();
    // The player's own look at the running run; refused outside the run or during a fight.
    void OpenRunStatistics();
    void DisableStatisticsCanvas();

    // Enemies defeated in the run, over every biome.
    int EnemiesDefeated() const;
    std::int64_t gameScore() const { return running_.gameScore; }
    // The running tables as they stand.
    const RunStatisticData& running() const { return running_; }
    int GetRozuvovGained() const { return runRozuvovGained; }
    void SetRozuvovGained(int amount) { runRozuvovGained = amount; }
    int PassiveDamageDealt(Player::PassiveCategory category) const;
    int PassiveMaxDamage(Player::PassiveCategory category) const;

    // A snapshot of the running statistics with the run controller's current run time.
    RunStatisticData SaveRunStatisticsData() const;
    // The same into a record kept between saves.
    void SaveRunStatisticsDataInto(RunStatisticData& data) const;
    // Makes a snapshot the running statistics and sets the run controller's run time from it.
    void LoadStatistics(const RunStatisticData& data);

    // A run statistic; any other type yields the integer 0.
    StatisticValue GetStatistic(StatisticType type) const;
    // A lifetime statistic of a class; empty when the class has no record.
    StatisticValue GetPersistentStatistic(PersistentStatisticType type, CharacterClass characterClass) const;
    // The highest floor any class reached, 0 without records.
    int TopFloorReached() const;
    // Folds the ended run into its class's record; OnSave calls it at most once per run.
    void UpdatePersistentStatistics();
    PersistentStatisticsTable persistentStatistics;

    std::string GetGuid() const override;
    std::string OnSave() override;
    // The table written straight from the records (saved at every floor's end).
    void OnSaveInto(std::string& out) override;
    void OnLoad(const std::string& text) override;
    bool ShouldBeSaved() const override { return true; }
    bool IsSceneIndependent() const override { return true; }

    // The handlers, public for the hubs that raise them.
    void HandlePointsScored(int points);
    void HandleActionChained(int stacks);
    void HandleReactionChained(int stacks);
    void HandleAdvanceFloor(int floor, Dungeon::Biome biome);
    void HandleEnemyDamaged(const Combat::DamageResult& result, Combat::ReactionType reaction,
                            Player::PassiveCategory category, Player::SkillAction action);
    void HandleCharacterDamaged(const Combat::DamageResult& result);
    void HandleHeal(int healAmount, Combat::HealType type);
    void HandleLifeSteal(int lifeStolen);
    void HandleShieldRaised(int shieldPoints) { running_.totalShields = SaturatedAdd(running_.totalShields, shieldPoints); }
    void HandleShieldDamaged(int damageAbsorbed);
    void HandleDamageDodged(const Combat::DamageResult& result);
    void HandleElementApplied(const Combat::Element* element);
    void HandleReactionTriggered(const Combat::Reaction* reaction);
    void HandlePassivePicked(Player::PassiveCategory category);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    static int SaturatedAdd(int a, long long b);
    void HandleEnemyDefeated(int points);
    void HandleRozuvovPicked(int amount);
    void ListenToCharacter();

    void HandleGameEvent(std::string_view name);

    RunStatisticData running_;
    bool runFolded_ = false;
    mutable TimeTable biomeTimes_;  // the biome manager's times, as the last reader saw them
    float actionScoreMultiplier_ = 0.f;
    float reactionScoreMultiplier_ = 0.f;
    int prevActionStacks_ = 0;
    int prevReactionStacks_ = 0;
    float floorStartTime_ = 0.f;
    int startFloorDamageDealt_ = 0;
    int startFloorDamageTaken_ = 0;
    float startActionStreakTime_ = 0.f;
    float startReactionStreakTime_ = 0.f;
};

}  // namespace Duskreach::Meta
