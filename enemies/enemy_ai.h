#pragma once
// The enemy brain. It hosts the enemy's state machine (one cached object per state, made by
// its factory), ticks the current state every frame and checks distances every 0.25 s, chooses
// the next move by utility-weighted chance over the current phase's moves, keeps the move
// cooldowns, turns applied conditions into crowd-control states by a priority table, staggers
// an enemy hit by the player's skills outside combat, makes it flee once at critical health,
// and fires the projectile of a ranged action.
//
// Two ways of switching: a state calls SwitchState, which does nothing for the current state;
// the brain forces entries on outside events (spawn, death, conditions, game events), which
// leave the current state and enter the target even when it is the current one.
#include "abilities/move.h"
#include "combat/condition_handler.h"
#include "combat/enemy_brain.h"
#include "combat/ranged_entity.h"
#include "enemies/move_cooldowns.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/w_random_selector.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace Duskreach::Combat {
class Element;
class Reaction;
class ConditionParameters;
class EntityStats;
struct DamageResult;
enum class ReactionType : int;
}  // namespace Duskreach::Combat
namespace Duskreach::Abilities {
class ProjectileData;
}
namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Player {
enum class PassiveCategory : int;
enum class SkillAction : int;
}  // namespace Duskreach::Player

namespace Duskreach::Enemies {

class Enemy;
class EnemyDetailsSO;
class EnemyPhase;
class BossAI;
namespace States {
class EnemyBaseState;
class AIStateFactory;
}  // namespace States

class EnemyAI : public Combat::EnemyBrain, public Combat::IRangedEntity, public Combat::IConditionHandler {
public:
    using Move = Abilities::Move;
    using Ability = Abilities::Ability;
    using MoveUtilityType = Abilities::MoveUtilityType;
    using ConditionType = Combat::ConditionType;

    static constexpr float kMaxStaggerDuration = 0.333f;
    static constexpr float kMaxStaggerDistance = 1.f;
    static constexpr float kDistanceCheckInterval = 0.25f;

    EnemyAI();
    ~EnemyAI() override;

    // Scene-wired.
    Engine::Handle<Engine::Object> rangedTarget;
    Engine::LayerMask raycastFilterLayer;
    Engine::LayerMask lineOfSightLayerMask;

    Engine::Handle<Enemy> enemy;
    Engine::Handle<Engine::Object> Player;
    Engine::Handle<Engine::Object> firePoint;

    // Behaviour copied from the kind at each spawn.
    bool StationaryBehaviour = false;
    float ActionCooldown = 1.f;
    float IdleTime = 2.f;
    float AggroRange = 8.f;
    float ChaseRange = 12.f;
    float RoamSamplingTime = 2.f;
    float RoamDistance = 2.f;
    bool CanFlee = true;
    float FleeDistance = 16.f;
    float CriticalHealth = 0.2f;
    bool CanRecover = true;
    bool CanStagger = false;
    float combatRange = 2.f;
    float maxChaseTime = 0.f;
    bool spacingBehaviour = false;
    float recoverThreshold = 0.75f;
    float recoverTickInterval = 0.5f;
    float healthRecoverPerTick = 0.025f;

    // Moves.
    std::vector<std::shared_ptr<const EnemyPhase>> Phases;
    int currentPhaseIndex = 0;
    std::vector<std::shared_ptr<const Move>> currentMoveSet;
    std::vector<std::pair<const Move*, float>> currentMoveSetWeights;  // in move-set order
    MoveCooldowns moveSetCooldowns;
    std::shared_ptr<const Ability> SelectedAbility;
    std::shared_ptr<const Ability> phaseSwitchAbility;
    bool requireLineOfSight = false;

    // Conditions and combat timing.
    ConditionType currentCondition = ConditionType::None;
    bool crowdControlImmunity = false;
    bool isDead = false;
    bool hasFled = false;
    float currentCombatIdleTime = 0.f;
    bool inCombat = false;
    bool actionPerformed = false;

    // What the running action's effects handed over.
    const Abilities::ProjectileData* projectileData = nullptr;
    const Foundation::SoundEffectSO* soundEffect = nullptr;
    const Combat::Element* element = nullptr;
    std::shared_ptr<const Combat::ConditionParameters> conditionParameters;
    Engine::Vec3 targetPosition{};
    Engine::Vec3 fireDirection{};
    bool fireDirectionSet = false;
    bool adjustFireDir = true;

    States::AIStateFactory& states() { return *states_; }
    States::EnemyBaseState* currentState = nullptr;
    const EnemyDetailsSO* kind() const;

    // Operations of the states and effects.
    void SelectAbility();
    void RevertBehaviourChanges();
    void StartMoveCooldown(const Ability* ability);
    bool CanEnterCombat();
    bool RequireLineOfSight() const { return requireLineOfSight; }
    bool IsTargetInLineOfSight(float range);
    bool IsInRange(const Engine::Object* target, float range) const;
    bool PlayerInRange(float range) const { return IsInRange(Player.get(), range); }
    void AlignToTarget();
    Engine::Vec3 GetChaseOffsetPosition() const;
    Engine::Vec3 FindPositionFurthestFromTarget(int numberOfRays, float angleSpread, float range);
    Engine::Vec3 FindPositionInLineOfSight(Engine::Vec3 target, int numberOfRays, float angleSpread, float range);
    virtual void EnterDeathState(bool selfDestruct);
    // The action cooldown is the kind's value times the room's boss factor times what a running
    // cooldown reduction leaves; each factor is kept on its own so none compounds or is lost.
    void SetActionCooldown(float seconds) {
        baseActionCooldown = seconds;
        RecomputeActionCooldown();
    }
    void RecomputeActionCooldown() { ActionCooldown = baseActionCooldown * actionCooldownFactor * (1.f - cdReductionPercent / 100.f); }
    float baseActionCooldown = 1.f;
    float actionCooldownFactor = 1.f;
    float cdReductionPercent = 0.f;
    // The boss brain answers itself; an ordinary brain none.
    virtual BossAI* AsBoss() { return nullptr; }
    void PhaseMoveSetWeights(const std::vector<std::shared_ptr<const Move>>& moveSet);
    void UpdatePhaseMoveSetWeights(MoveUtilityType type, const Combat::Element* element, const Combat::Reaction* reaction,
                                   float value);
    static float CalculateMoveWeight(const Move& move, int level, bool utility) { return move.Weight(level, utility); }

    // Crowd control entries, guarded by the priority table.
    void GetKnockedBack(float duration, float force, Engine::Vec3 source, bool ignoreImmunity) override;
    void FreezeUnit(float duration);
    void StunUnit(float duration);
    void ImmobilizeUnit(float duration);
    void EnterFearState(float duration);
    void EnterStaggerState(float damage, bool isCritical, bool ranged);
    void EnterFleeState(float fleeRange);
    void SetCrowdControlImmunity(bool immune) { crowdControlImmunity = immune; }
    // The forced entry: leave the current state, make the target current, enter it.
    void ForceState(States::EnemyBaseState& state);

    // IRangedEntity.
    void PerformRangedAttack() override;
    Engine::Vec3 GetFirePoint() const override;
    Engine::Vec3 GetRangedTarget() const override;
    Engine::Object* GetTransform() const override { return rangedTarget.get(); }
    // IConditionHandler.
    bool CanApplyCondition(ConditionType type) override;
    bool HasCondition(ConditionType type) override;

    // Animation events.
    void AnimEvent_ActionPerformed();
    void AnimEvent_PlayAttackSE();
    void AnimEvent_PerformRangedAttack() { PerformRangedAttack(); }

    // The brain's own handlers, public for the hubs and for tests.
    virtual void CombatEvents_OnEnemySpawned(const EnemyDetailsSO* details);
    virtual void CombatEvents_OnTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& result);
    void CombatEvents_OnConditionApplied(ConditionType type, float duration, float value, Engine::Vec3 source,
                                         Combat::EntityStats* applier);
    void CombatEvents_OnConditionsCleansed(bool all, ConditionType type);
    void CombatEvents_OnEnemyActionPerformed();
    virtual void OnGameEventHandler(std::string_view message);
    void OnEnemyDamagedHandler(Engine::Handle<Enemy> damaged, const Combat::DamageResult& result, Combat::ReactionType reaction,
                               Player::PassiveCategory category, Player::SkillAction action);
    virtual void StateTick(float deltaTime);
    // Counts the move cooldowns down; expired ones go.
    void TickMoveCooldowns(float deltaTime);
    void ResetEnemyAI();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void InitializeEnemyAI(const EnemyDetailsSO& details);
    static Engine::Routine StateTickRoutine(Engine::Handle<EnemyAI> self);
    Engine::RoutineHandle stateTick_;
    // Emptied and refilled for each draw of a move, so drawing keeps its room and allocates nothing.
    Foundation::WRandomSelector<const Move*> moveSelector_;

private:
    bool UtilityHolds(const Move& move, MoveUtilityType type, const Combat::Element* element, const Combat::Reaction* reaction,
                      float value);
    void AdjustFireDirection();
    static Engine::Routine DistanceCheckRoutine(Engine::Handle<EnemyAI> self);
    static Engine::Routine CdReductionRoutine(Engine::Handle<EnemyAI> self, float duration);

    std::unique_ptr<States::AIStateFactory> states_;
    Engine::RoutineHandle distanceCheck_;
    Engine::RoutineHandle cdReduction_;
};

}  // namespace Duskreach::Enemies
