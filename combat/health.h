#pragma once
// The hit points and shield points of one entity: the only place damage and heals change them.
// A hit spends shield first, then hit points; every change is announced on the entity's hub.
// Death is decided by the listeners of OnTakeDamage; the dead flag here only stops heals and
// regeneration.
#include "foundation/shared/condition_type.h"
#include "combat/heal_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/passive_category.h"

namespace Duskreach::Combat {

class PlayerEntity;

class CombatEvents;
class ConditionDamageHandler;
class EntityStats;
struct DamageResult;

class Health : public Engine::Component {
public:
    // Looked up on the entity's object on creation when not set; only the player has a
    // character.
    Engine::Handle<PlayerEntity> character;
    Engine::Handle<CombatEvents> combatEvents;
    Engine::Handle<ConditionDamageHandler> conditionDamageHandler;

    static constexpr const char* kInvincibleKey = "Invincible";

    // Parry, then "cannot be damaged", then the player's damage immunity, then shield and hit
    // points. A negative amount counts as 0: a hit never heals.
    void TakeDamage(const DamageResult& damageResult);
    void Heal(float healAmount, HealType healType);
    void ShieldDecay(int decayAmount);
    void CharacterRevived();
    // The player's one-second regeneration beat: held while a floor is left, and started over at
    // a floor's start, its first step a second on, so that it keeps time with the floor alone.
    void HoldRegeneration() { StopRegeneration(); }
    void RestartRegeneration();
    // Arms the one-shot guardian angel: a hit that would take the hit points from above the
    // threshold to it or below leaves them at the threshold.
    void SetGuardianAngel(int activationThreshold);

    void SetHealth(int startingHealth);
    void SetMaxHealth(int health) { maxHealthPoints_ = health; }
    void SetCurrentHp(int hp);
    void KillEntity();
    void ResetIsDead() { isDead_ = false; }
    void SetHealthRegen(float healthRegen) { healthRegenPerSecond_ = healthRegen; }
    void AddHealBoost(float healBoost) { healBoost_ += healBoost; }
    void SetHealingBlocker(bool blockHealing) { blockHealing_ = blockHealing; }
    void Damageable() { isDamageable_ = true; }
    void UnDamageable() { isDamageable_ = false; }

    bool IsDead() const { return isDead_; }
    bool IsDamageable() const { return isDamageable_; }
    int GetCurrentHp() const { return currentHealth_; }
    int GetMaxHP() const { return maxHealthPoints_; }
    int GetCurrentShield() const { return shieldPoints_; }
    float GetHpRegen() const { return healthRegenPerSecond_; }
    float GetHealthPercent() const;
    float GetShieldPercent() const;
    bool GuardianAngelArmed() const { return gAngelActive_; }
    // Whether heals are halved now: while the entity burns, or carries poison, bleed or decay.
    bool HealingReduced() const;

    static bool HealingReductionConditions(ConditionType type);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    void UnshieldedDamage(int damage);
    void ShieldedDamage(int amount);
    void StartRegeneration();
    void StopRegeneration();
    void RegenerationStep();
    static Engine::Routine Regenerate(Engine::Handle<Health> self, bool stepFirst);

    // Handlers.
    void HandleLifeSteal(int lifeStolen, float hpPercent, Player::PassiveCategory passiveCategory);
    void HandleShieldRaised(int shieldPoints);
    void HandleShieldFallen();
    void HandleConditionApplied(ConditionType type, float duration, float value, Engine::Vec3 source, EntityStats* applier);
    void HandleConditionRemoved(ConditionType type);
    void HandlePlayerConditionApplied(ConditionType type, int stacks);
    void HandleParryMasteryGained(float parryChance);

    int maxHealthPoints_ = 0;
    int currentHealth_ = 0;
    int shieldPoints_ = 0;
    int gAngelActivation_ = 0;
    bool gAngelActive_ = false;
    Engine::RoutineHandle regenerationCoroutine_;
    float healBoost_ = 1.f;
    float healthRegenPerSecond_ = 0.f;
    float parryChance_ = 0.f;
    bool isDead_ = false;
    bool isCharacter_ = false;
    bool isDamageable_ = true;
    bool canParry_ = false;
    bool reduceHealing_ = false;
    bool blockHealing_ = false;
};

}  // namespace Duskreach::Combat
