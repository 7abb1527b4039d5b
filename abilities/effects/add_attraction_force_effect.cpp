/*
 * Pulls enemies together and strikes each at the end of its pull. StartEffect first collects the
 * targets, then hits the near ones directly and gives the others a tween whose completion calls
 * Hit, so hits can land long after the step has reported that it finished. The movement numbers
 * come from the designer data, while damage comes from the copy behind Runtime(), which upgrades
 * change. The two must stay separate: an upgrade that alters a pull number has no influence on the
 * drag.
 */
#include "abilities/effects/add_attraction_force_effect.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "abilities/utils.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/damage_source.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/impact_effect_so.h"
#include "combat/player_entity.h"
#include "engine/core/world.h"
#include "engine/flow/tweens.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/stats.h"

#include <cmath>

namespace Duskreach::Abilities::AbilityEffects {

namespace {
constexpr std::string_view kGroundHitboxTag = "GroundHitbox";
constexpr float kDegToRad = 0.017453292f;

// Drops z, so that directions, angles and stop distances are measured in the plane alone.
Engine::Vec3 Flat(Engine::Vec3 v) { return {v.x, v.y, 0.f}; }
}  // namespace

// Made on first use and reached from const methods, hence the mutable members. Upgrades given
// before a scene load are gone at the first call after it and have to be applied again.
DamageSkillData& AddAttractionForceEffect::Runtime() const {
    // The run-time copy starts over from the designer's data in each new scene.
    if (sceneLoads_.Changed() || !_skillData) _skillData = skillData.Clone();
    return *_skillData;
}

void AddAttractionForceEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "pullEffectPrefabKey", pullEffectPrefabKey);
    ReadMember(data, "castPositionType", castPositionType);
    ReadMember(data, "skillData", skillData);
    layerMask = Targeting::ReadLayerMask(data, "layerMask", layerMask);
    ReadMember(data, "upgradable", upgradable);
}

void AddAttractionForceEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    if (user && user->GetComponent<Combat::PlayerEntity>()) {
        const Engine::Vec3 pullPoint = Utils::GetSpawnPoint(*data, castPositionType);
        // Aiming exactly at the user gives a zero direction and a dot product of 0 for every
        // collider: a cone below 180 degrees then takes nobody, a wider one everybody in the
        // circle.
        const Engine::Vec3 cast = Targeting::NormalizedOrZero(Flat(data->targetPoint - user->position()));
        // Less a hair: cos(180) in floats is above -1, which would drop what lies straight behind
        // from a full circle.
        const float minDot = std::cos(0.5f * data->coneAngle * kDegToRad) - 1e-5f;
        auto& physics = user->world().GetService<Engine::Physics>();
        const std::vector<Engine::Collider*> colliders = physics.OverlapCircleAll(pullPoint.xy(), data->abilityRange, layerMask);
        // The pull numbers are the designer's, not the upgraded copy's.
        const float speed = skillData.initialDelay;
        const float longestDrag = skillData.collisionDuration;
        const float stopDistance = skillData.afterCollisionTimer;
        // Handles instead of pointers, since the hits dealt in the second loop run before later
        // entries are reached, and an enemy may be gone by then.
        std::vector<Engine::Handle<Combat::EnemyEntity>> taken;
        for (Engine::Collider* collider : colliders) {
            const Engine::Vec3 to = Targeting::NormalizedOrZero(Flat(collider->object().position() - pullPoint));
            // The cone's tip is the pull point, while its axis runs from the user to the aimed
            // point. A 90 degree cone has a minDot of about 0.707: a collider 30 degrees off the
            // axis scores 0.866 and stays, one 60 degrees off scores 0.5 and is dropped.
            if (to.x * cast.x + to.y * cast.y < minDot) continue;
            if (!collider->CompareTag(kGroundHitboxTag)) continue;
            Combat::EnemyEntity* enemy = collider->object().GetComponentInParent<Combat::EnemyEntity>();
            const Combat::Health* health = enemy ? enemy->health.get() : nullptr;
            if (!health || health->IsDead()) continue;
            // The overlap lists colliders, not enemies. Without this check an enemy with two
            // matching hitboxes would be dragged and hit twice.
            bool seen = false;
            for (const auto& h : taken) seen = seen || h.get() == enemy;
            if (seen) continue;
            taken.emplace_back(enemy);
        }
        for (const auto& handle : taken) {
            Combat::EnemyEntity* enemy = handle.get();
            if (!enemy) continue;
            Engine::Object& body = enemy->object();
            const Engine::Vec3 toPoint = Flat(pullPoint - body.position());
            const float d = toPoint.Magnitude();
            if (d <= stopDistance) {
                Hit(*user, *enemy, *data);
                continue;
            }
            const Engine::Vec3 u = Targeting::NormalizedOrZero(toPoint);
            // With a stop distance of 1 and a longest drag of 5, an enemy 3 away moves 2 and stops
            // 1 short of the point, while one 8 away moves 5 and ends 3 away. At speed 4 the first
            // drag lasts 2 / 4 = 0.5.
            const Engine::Vec3 destination = d < longestDrag ? pullPoint - u * stopDistance : body.position() + u * longestDrag;
            const float drag = (destination - body.position()).Magnitude();
            // A speed of zero or less gives a duration of 0 instead of a division by zero.
            const float duration = speed > 0.f ? drag / speed : 0.f;
            // The callback runs after this call has returned, so it holds handles to the user and
            // enemy and a weak pointer to the step, and the hit is dropped if one of them is gone.
            // The activation data is held by a shared pointer and stays alive until then.
            Engine::ObjectHandle userHandle(*user);
            Engine::Handle<Combat::EnemyEntity> target = handle;
            std::shared_ptr<AbilityData> context = data;
            std::weak_ptr<const AddAttractionForceEffect> self = weak_from_this();
            Engine::Tweens::Move(body, destination, duration, {.ease = skillData.ease})
                .OnComplete([self, userHandle, target, context] {
                    auto effect = self.lock();
                    Engine::Object* u = userHandle.get();
                    Combat::EnemyEntity* e = target.get();
                    if (effect && u && e) effect->Hit(*u, *e, *context);
                });
        }
        // Played once per activation, turned from the pull point towards the aimed point, even
        // when no enemy was caught.
        if (!pullEffectPrefabKey.empty())
            if (Foundation::PoolManager* pools = Foundation::PoolManager::Instance()) {
                const float angle = Utils::GetAngleFromVector(Flat(data->targetPoint - pullPoint));
                if (Engine::Component* vfx = pools->GetFromPool(pullEffectPrefabKey, pullPoint, angle))
                    vfx->object().SetActive(true);
            }
    }
    if (finished) finished();
}

void AddAttractionForceEffect::Hit(Engine::Object& user, Combat::EnemyEntity& enemy, const AbilityData& data) const {
    Combat::EntityStats* stats = user.GetComponent<Combat::EntityStats>();
    // Each hit changes its own clone. Adding to the run-time copy would pile up: with a skill
    // damage bonus of 20, the second enemy would already be hit with 40.
    Combat::DamageParameters parameters = Runtime().damageParameters.Clone();
    if (stats) parameters.instanceDamageBonus += stats->StatValue(Combat::Stats::SKILL_DAMAGE);
    // The run's upgrade for this skill action is cloned as well, so injecting it leaves the run's
    // own entry alone.
    if (const Foundation::RunController* run = Foundation::RunController::Current())
        if (const Combat::DamageParameters* upgrade = run->SkillDamageUpgrade(skillData.skillAction))
            parameters.Inject(upgrade->Clone());
    Combat::DamageSource::DealDamage(parameters, stats, &enemy, data.abilityElement);
    // Conditions follow the damage, and only for an enemy that has a CombatEvents component.
    if (data.conditions)
        if (Combat::CombatEvents* events = enemy.object().GetComponent<Combat::CombatEvents>())
            data.conditions->ApplyStateConditionEffect(events, stats);
}

// Runtime() first replaces a copy left over from an earlier scene, so the upgrade lands in the one
// that later hits read.
void AddAttractionForceEffect::UpgradeEffect(const DamageSkillData& upgrade) { Runtime().UpgradeSkill(&upgrade); }

// Reads the run-time copy, so the text shows upgraded numbers.
std::string AddAttractionForceEffect::GetDescription() const { return Runtime().damageParameters.GetDescription(); }

// Requests the pull effect, the damage skill object and the impact effect, skipping empty keys.
// The last two come from the run-time copy, so upgrades made before this call count.
void AddAttractionForceEffect::PreloadPoolableObjects() {
    if (!pullEffectPrefabKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(pullEffectPrefabKey);
    const DamageSkillData& runtime = Runtime();
    if (!runtime.damageSkillKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(runtime.damageSkillKey);
    if (runtime.impactEffect && !runtime.impactEffect->impactVfxPoolKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(runtime.impactEffect->impactVfxPoolKey);
}

}  // namespace Duskreach::Abilities::AbilityEffects
