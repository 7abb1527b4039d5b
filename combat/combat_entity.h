#pragma once
// The player's basic attack: a chain of combo steps run while the attack input is held. Each
// step aims at the closest enemy within reach, lunges, hands its damage to the melee hitbox or
// to the projectile the animation fires, and keeps the small action state the movement and
// skill code read to know whether the character is busy. It also applies life steal and spell
// vamp to the player's hits, carries a timed element infusion and swaps in upgraded steps.
//
// Projectiles are fired with data the character owns: each ranged step's damage, impact and
// piercing go on the character's copy of the projectile asset, never on the asset.
#include "combat/projectile_data.h"
#include "combat/action_state.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/reaction_type.h"
#include "combat/combo_data_so.h"
#include "combat/ranged_entity.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/layer_mask.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"

#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
class Collider;
class Object;
}  // namespace Duskreach::Engine
namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {

class PlayerEntity;

class CombatEvents;
class EnemyEntity;
class ConditionParameters;
class Element;
class EntityStats;
class Health;
class MotionEvents;
struct DamageResult;

class CombatEntity : public Engine::Component, public IRangedEntity {
public:
    static constexpr const char* kPiercingProjectiles = "RangedCombo_PiercingProjectiles";
    static constexpr int kTargetBuffer = 64;
    // Shots more than 45 degrees off the facing fly along the facing.
    static constexpr float kAimCone = 0.70710677f;
    static constexpr float kInfusionResetDelay = 0.5f;
    // A step aimed with the pointer strikes the closest target within 60 degrees of it.
    static constexpr float kPointerCone = 0.5f;

    // Designer: the aim point on the body, where projectiles leave, and what the target search
    // sees. Without nodes the character's own position serves.
    Engine::Handle<Engine::Object> rangeHitTarget;
    Engine::Handle<Engine::Object> firePoint;
    Engine::LayerMask autoTargetsLayers = Engine::LayerMask::Everything();
    // The way the character faces; its animation keeps it up to date.
    Engine::Vec2 currentFacing{0.f, -1.f};

    void InitializeCombatEntity(const std::vector<const ComboDataSO*>& combos, float comboResetTimer, float autoRange,
                                float actionCompleteTimer);
    void StartAttack() { attackButtonDown_ = true; }
    void StopAttack() { attackButtonDown_ = false; }
    void ActionComplete() { actionState_ = ActionState::ActionComplete; }
    void ClearActionState() { actionState_ = ActionState::None; }
    bool InAction() const { return actionState_ == ActionState::ActionStart; }
    bool ActionNone() const { return actionState_ == ActionState::None; }
    ActionState actionState() const { return actionState_; }
    int counter() const { return counter_; }

    // The closest living enemy within range, else the closest other damageable; none without.
    Health* FindClosestTarget(float range);
    // The same within kPointerCone of a direction.
    Health* FindClosestTargetToward(float range, Engine::Vec2 direction);
    Engine::Vec3 FindClosestPosition(float range);
    // As the last target search found them; any may be gone since.
    const std::vector<Engine::Handle<EnemyEntity>>& GetEnemiesInRange() const { return enemiesInRange_; }
    Engine::Vec3 GetSkillDirection() const { return skillDirection_; }
    const std::map<int, ComboDataSO>& GetComboData() const { return comboData_; }
    std::vector<ComboDataSO> GetCombos() const;
    // Adds a signed per-hit damage bonus to every step of the combo, in place.
    void UpdateDamageParameters(float damageBonus);
    // The attack-details window's texts (combat/basic_attack_texts.h): a step with its bonuses,
    // and its differences from the class's base step of that number.
    std::string GetComboDataDetails(int index) const;
    std::string GetComboUpgrades(int index) const;
    const Element* InfusedElement() const { return element_; }
    const Abilities::ProjectileData* CurrentProjectile() const { return projectileData_; }

    // Animation events.
    void AnimEvent_PerformRangedAttack() { PerformRangedAttack(); }
    void AnimEvent_ActionComplete();
    void AnimEvent_SetIdle();
    void AnimEvent_PlayComboAttackSfx();
    void AnimEvent_PlaySoundEffect();

    // IRangedEntity.
    void PerformRangedAttack() override;
    Engine::Vec3 GetFirePoint() const override;
    Engine::Vec3 GetRangedTarget() const override;
    Engine::Object* GetTransform() const override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void Tick() override;

private:
    bool UnableToAct() const;
    void TriggerStep();
    void AttackMotion(float impulse, Engine::Vec2 direction);
    void ProcessStep(const ComboDataSO& step);
    void StartAction();
    void AimAt(Engine::Vec3 point);
    void SetInfusedElement(const Element* element);
    Health* Closest(float range, bool enemies, const Engine::Vec2* toward) const;
    void SearchTargets(float range);
    void Subscribe();

    static Engine::Routine ResetActionAfter(Engine::Handle<CombatEntity> self, float seconds);
    static Engine::Routine Infuse(Engine::Handle<CombatEntity> self, const Element* element, float duration);
    static Engine::Routine ResetInfusionAfter(Engine::Handle<CombatEntity> self);
    static Engine::Routine Preload(Engine::Handle<CombatEntity> self);

    // Handlers.
    void HandleMotionActionComplete(Engine::Vec2, float) { ActionComplete(); }
    void HandleDodge(float) { ActionComplete(); }
    void HandlePerformSkill(Player::SkillAction skill, Engine::Vec3 direction, int index);
    void HandleAddSoundEffect(const Foundation::SoundEffectSO* sound) { soundEffect_ = sound; }
    void HandleAddElementEffect(const Element* element) { SetInfusedElement(element); }
    void HandleAddProjectileData(const Abilities::ProjectileData* projectile, bool) { projectileData_ = projectile; }
    void HandleSetConditions(std::shared_ptr<const ConditionParameters> conditions) { conditionParameters_ = std::move(conditions); }
    void HandleElementInfused(const Element* element, float duration);
    void HandleCrowdControl(ConditionType type, float duration, bool active);
    void HandleUpgraded(const std::vector<const ComboDataSO*>& steps);
    void HandleDowngraded(const std::vector<const ComboDataSO*>& steps);
    void HandleEnemyDamaged(Engine::Handle<Enemies::Enemy> enemy, const DamageResult& result, ReactionType reaction,
                            Player::PassiveCategory passive, Player::SkillAction action);
    void HandleGameEvent(std::string_view name);

    Engine::Handle<PlayerEntity> character_;
    Engine::Handle<EntityStats> entityStats_;
    Engine::Handle<CombatEvents> combatEvents_;
    Engine::Handle<MotionEvents> motionEvents_;
    const Foundation::SoundEffectSO* soundEffect_ = nullptr;
    const Abilities::ProjectileData* projectileData_ = nullptr;
    const Element* element_ = nullptr;
    // The next shot's conditions, held: an upgrade may replace the step's bundle before it leaves.
    std::shared_ptr<const ConditionParameters> conditionParameters_;
    Engine::RoutineHandle elementInfuseCoroutine_;
    Engine::RoutineHandle actionResetCoroutine_;
    Player::SkillAction skillAction_ = Player::SkillAction::None;
    Engine::Vec3 skillDirection_{};
    std::map<int, ComboDataSO> comboData_;
    // The character's own projectile data, per ranged step.
    std::map<int, Abilities::ProjectileData> stepProjectiles_;
    bool piercing_ = false;
    float comboResetTimer_ = 1.f;
    float autoRange_ = 3.f;
    float actionCompleteTimer_ = 1.25f;
    float comboTimer_ = 0.f;
    int counter_ = 0;
    ActionState actionState_ = ActionState::None;
    bool attackButtonDown_ = false;
    std::array<Engine::Collider*, kTargetBuffer> targetColliders_{};
    std::vector<Engine::Handle<Health>> targetsInRange_;
    std::vector<Engine::Handle<EnemyEntity>> enemiesInRange_;
    Engine::Handle<Engine::Object> target_;
};

}  // namespace Duskreach::Combat
