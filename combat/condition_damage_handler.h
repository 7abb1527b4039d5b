#pragma once
// Runs the damage over time of one entity: poison, bleed and decay stacks, each with one
// routine that ticks at once and then every interval until its timer runs out, and the mana
// drain sap. It also tracks whether the entity burns (the burns themselves run on their own,
// see Element::ApplyBurn) and the per-condition damage bonuses its owner deals.
//
// A re-application restarts the timer with the new stack count; stacks never fall off one by
// one. While the player is dead ("CharacterDeath" until "Revive") nothing ticks anywhere.
#include "foundation/shared/condition_type.h"
#include "foundation/shared/damage_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"

#include <array>
#include <string_view>

namespace Duskreach::Combat {

class CombatEvents;
class EnemyEntity;
class EntityStats;
class Health;
class IConditionHandler;
class Mana;

class ConditionDamageHandler : public Engine::Component {
public:
    struct StackRule {
        int maxStacks;
        float duration;
        float interval;
        DamageType damageType;
    };
    static constexpr StackRule kPoison{10, 8.f, 0.8f, DamageType::Poison};
    static constexpr StackRule kBleed{20, 4.f, 0.5f, DamageType::Bleed};
    static constexpr StackRule kDecay{20, 4.f, 0.5f, DamageType::Decay};
    static constexpr float kSapDuration = 10.f;
    static constexpr float kSapShare = 0.025f;

    // Wired in the entity's template; looked up on the entity's object on creation when not set.
    // Only enemies have an enemy, only the player has mana.
    Engine::Handle<EnemyEntity> enemy;
    Engine::Handle<Health> healthComponent;
    Engine::Handle<EntityStats> entityStatsComponent;
    Engine::Handle<CombatEvents> combatEventsComponent;
    Engine::Handle<Mana> manaComponent;

    // Poison, bleed, decay: stacks above 0; Burn: burning; None: any of those; else false.
    bool HasCondition(ConditionType type) const;
    int GetConditionStacks(ConditionType type) const;
    // The accumulated bonus fraction of Poison, Bleed, Decay or Burn; 0 for other types.
    float GetConditionDmgBonus(ConditionType type) const;
    // allStacks: reports poison + bleed + decay and removes bleed, poison and decay; otherwise
    // reports and removes the given one.
    void RemoveConditionStacks(ConditionType type, int& stacksRemoved, bool allStacks);
    // Stacks set to 0 and the removal announced, also when the condition was absent.
    void RemoveConditions(ConditionType type);
    bool IsPlayer() const { return isPlayer_; }
    bool IsEnemy() const { return isEnemy_; }
    bool PlayerIsDead() const { return playerIsDead_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    struct Running {
        int stacks = 0;
        Engine::RoutineHandle routine;
    };
    static const StackRule* RuleOf(ConditionType type);
    Running* RunningOf(ConditionType type);
    const Running* RunningOf(ConditionType type) const;
    static int BonusIndex(ConditionType type);
    bool CanApply(ConditionType type) const;
    bool HealthDead() const;

    void ApplyStackableCondition(ConditionType type, int added, EntityStats* applier);
    int TickAmount(ConditionType type, const EntityStats* applier) const;
    void ApplySap();
    void RemoveSap();
    static Engine::Routine StackableConditionEntityRoutine(Engine::Handle<ConditionDamageHandler> self, ConditionType type,
                                                           int stacks, Engine::Handle<EntityStats> applier);
    static Engine::Routine SapRoutine(Engine::Handle<ConditionDamageHandler> self, int amount);

    // Handlers.
    void HandleConditionApplied(ConditionType type, float duration, float value, Engine::Vec3 source, EntityStats* applier);
    void HandleConditionRemoved(ConditionType type);
    void HandleConditionsCleansed(bool all, ConditionType type);
    void HandleEnhanceConditionDamage(ConditionType type, float bonus);
    void HandleDestroy(CombatEvents* hub, bool isPlayer, int points);
    void HandleGameEvent(std::string_view name);

    Engine::Handle<Engine::Component> conditionHandlerComponent_;
    IConditionHandler* conditionHandler_ = nullptr;
    Running poison_, bleed_, decay_;
    Engine::RoutineHandle sapCoroutine_;
    bool playerIsDead_ = false;
    bool isPlayer_ = false;
    bool isEnemy_ = false;
    // Burns running on the entity; several may overlap, each ending on its own.
    int activeBurns_ = 0;
    std::array<float, 4> conditionDmgBonuses_{};  // Poison, Bleed, Decay, Burn
};

}  // namespace Duskreach::Combat
