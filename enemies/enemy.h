#pragma once
// The root component of a pooled enemy body. The spawn dresses a body taken from the pool with
// the look of a kind (SetUpEnemyPrefab), then initialises it from the kind, a rolled level and
// its phases (InitialiseEnemy), whose last step raises EnemySpawned for the brain. The unit
// answers hits (sounds, screen shake), reports its death once per life (points and the kill
// reward), dissolves in and out, and undoes at its return to the pool everything the kind set.
// An entity carrying an Enemy is an enemy to the combat model.
#include "combat/conditions_display.h"
#include "combat/enemy_entity.h"
#include "combat/enemy_tier.h"
#include "enemies/living_enemies.h"
#include "foundation/shared/damage_result.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/feedback_effect_type.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
class Rigidbody;
class SpriteRenderer;
class CapsuleCollider;
class CircleCollider;
}  // namespace Duskreach::Engine
namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Combat {
class CombatEvents;
class MotionEvents;
class ConditionDamageHandler;
struct DamageResult;
enum class HealType : int;
}  // namespace Duskreach::Combat

namespace Duskreach::Enemies {

class EnemyDetailsSO;
class EnemyPhase;
class EnemyPrefabConfig;
class EnemyAI;
class EnemyPathFinding;
class EnemyColliders;
class EnemyActionPlayer;
class HealthBar;

using PhaseList = std::vector<std::shared_ptr<const EnemyPhase>>;

class Enemy : public Combat::EnemyEntity {
public:
    // Scene-wired parts of the template.
    Engine::Handle<Engine::Object> statusTransform;
    Engine::Handle<Engine::Object> shadowPrefab;
    Engine::Handle<Engine::Object> hitBoxes;
    Engine::Handle<Engine::Object> rangedTargetTransform;
    Engine::Handle<Engine::Object> textFeedbackTransform;
    Engine::Handle<HealthBar> healthBar;
    // The row of condition icons over the body.
    Engine::Handle<Combat::ConditionsDisplay> conditionsDisplay;

    // The kind this enemy is set up as; none between spawns.
    std::shared_ptr<const EnemyDetailsSO> EnemyDetails;
    std::shared_ptr<const EnemyPrefabConfig> prefabConfig;

    // Siblings, found on creation.
    Engine::Handle<Combat::CombatEvents> combatEvents;
    Engine::Handle<Combat::MotionEvents> motionEvents;
    Engine::Handle<Combat::ConditionDamageHandler> conditionDamageHandler;
    Engine::Handle<EnemyPathFinding> Pathfinder;
    Engine::Handle<EnemyAI> brain;
    Engine::Handle<Engine::Rigidbody> Rb;
    Engine::Handle<Engine::SpriteRenderer> Sr;
    Engine::Handle<Engine::CapsuleCollider> capsuleCollider;
    Engine::Handle<Engine::CircleCollider> circleCollider;

    Engine::Vec3 SpawnPosition{};
    int Level = 1;
    PhaseList EnemyPhases;
    std::map<Combat::ConditionType, bool> ConditionImmunities;
    Engine::Handle<Engine::Object> FirePoint;
    bool Materializing = false;
    const Foundation::SoundEffectSO* deathSoundEffect = nullptr;
    const Foundation::SoundEffectSO* hitSoundEffect = nullptr;
    const Foundation::SoundEffectSO* critHitSoundEffect = nullptr;

    Engine::Handle<Enemy> AsEnemy() override { return this; }
    bool MaterializingNow() const override { return Materializing; }

    void SetUpEnemyPrefab(std::shared_ptr<const EnemyPrefabConfig> config);
    // The phases are copied into the body's own list, kept between its lives.
    void InitialiseEnemy(std::shared_ptr<const EnemyDetailsSO> kind, int spawnNumber, Engine::Vec3 position,
                         const PhaseList& phases);

    void EnemyEnable(bool enable);
    void SetActiveColliders(bool active);
    void MaterializeEnemy(std::function<void()> onComplete);
    void DematerializeEnemy();
    void DisableEnemyUnit();
    void SetInvisible(bool invisible);
    EnemyTier GetEnemyTier() const;
    void SetEnemyMovementUpdateFrame(int spawnNumber);
    // The enemy was killed by the hit's caster: reported once per life.
    void EnemyDestroyed(Engine::Handle<Combat::EntityStats> killer);
    bool IsDead() const;

    // A uniform level in [f, f + min(f / 10, 4) + 2) for floor f (from 1), kept within 1 to 99.
    static int RollLevel(int floor);
    // The shake a hit of that damage raises: damage / 131072 of 1 to 4 gives Shake01 to Shake04,
    // 5 or more Shake05, anything else nothing.
    static std::optional<Foundation::FeedbackEffectType> HitFeedback(int damage);
    // Level x (tier + 1.5 rounded half to even).
    static int KillReward(int level, EnemyTier tier);
    // The current floor from 1; 1 outside a run.
    static int CurrentFloor();

    // The living enemies of the current world (see LivingEnemies): a View must not be held
    // across a spawn or a death.
    static LivingEnemies::View AliveEnemies();
    // Marks the list for a refresh on its next read.
    static void AliveEnemiesChanged();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& result);
    void HandleGameEvent(std::string_view message);
    void HandleHeal(float healthPercent, int currentHealth, int amount, Combat::HealType type);
    void HandleShieldRaised(int shieldPoints);
    // The bar, when this body has one and its kind shows it.
    HealthBar* DisplayedHealthBar() const;
    static Engine::Routine MaterializeRoutine(Engine::Handle<Enemy> self, float seconds, std::function<void()> onComplete);
    static Engine::Routine DematerializeRoutine(Engine::Handle<Enemy> self, float seconds);

    bool destroyedThisLife_ = false;
    Engine::RoutineHandle fadeRoutine_;
};

}  // namespace Duskreach::Enemies
