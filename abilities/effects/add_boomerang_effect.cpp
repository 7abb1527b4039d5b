/*
 * Throws one pooled boomerang for a player's skill, in two stages. The activation stamps the
 * ability's element on the run-time damage data and starts a routine on the user; the routine sits
 * out the initial delay, then takes the projectile and arms it. The user, the aimed point and the
 * damage data are read after that delay, so what holds at the moment of the throw is what counts.
 * Upgrades, descriptions and preloading go through the same run-time data, so they agree with the
 * next throw.
 */
#include "abilities/effects/add_boomerang_effect.h"

#include "abilities/ability_data.h"
#include "abilities/projectiles/boomerang_projectile.h"
#include "abilities/targeting/targeting_strategy.h"
#include "abilities/utils.h"
#include "combat/element.h"
#include "combat/entity_stats.h"
#include "combat/impact_effect_so.h"
#include "combat/player_entity.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/stats.h"

namespace Duskreach::Abilities::AbilityEffects {

// A friend of the effect, so that the routine can reach its private run-time data and throw copy.
// Both shared pointers are taken by value, which keeps effect and activation alive across the
// wait.
struct BoomerangLaunch {
    static Engine::Routine Run(std::shared_ptr<AddBoomerangEffect> self, std::shared_ptr<AbilityData> data) {
        co_await Engine::WaitSeconds(self->Runtime().initialDelay);
        // Looked up only after the wait, because the user may be gone by then; the throw is then
        // dropped silently.
        Engine::Object* user = data->GetUser();
        if (!user) co_return;
        Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
        const DamageSkillData& runtime = self->Runtime();
        // A missing pool manager and a pool that yields nothing end in the same warning below.
        auto* boomerang = pools ? pools->GetFromPool<Projectiles::BoomerangProjectile>(
                                      runtime.damageSkillKey, Utils::GetSpawnPoint(*data, self->skillSpawnType))
                                : nullptr;
        if (!boomerang) {
            Engine::Log::Warning("No boomerang could be taken from the pool \"{}\"", runtime.damageSkillKey);
            co_return;
        }
        // Half the ability's width on each axis: a width of 3 gives a scale of 1.5.
        const float scale = 0.5f * data->abilityWidth;
        boomerang->object().SetLocalScale({scale, scale, scale});
        DamageSkillData& thrown = self->throwData_;
        // Overwrites everything the previous throw left in the held copy. The conditions and the
        // skill damage stat are then added to this copy alone; added to the run-time data, the
        // stat would pile up with each throw.
        thrown = runtime;
        if (data->conditions) thrown.conditionParameters = data->conditions;
        if (const auto* stats = user->GetComponent<Combat::EntityStats>())
            thrown.AddSkillDamageStat(stats->StatValue(Combat::Stats::SKILL_DAMAGE));
        boomerang->InitializeBoomerang(thrown, user, data->targetPoint, self->layerMask,
                                       self->rotationSfx ? &*self->rotationSfx : nullptr);
    }
};

DamageSkillData& AddBoomerangEffect::Runtime() const {
    // The run-time copy starts over from the designer's data in each new scene.
    if (sceneLoads_.Changed() || !_skillData) _skillData = skillData.Clone();
    return *_skillData;
}

const DamageSkillData& AddBoomerangEffect::RuntimeSkillData() const { return Runtime(); }

void AddBoomerangEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "skillSpawnType", skillSpawnType);
    ReadMember(data, "skillData", skillData);
    layerMask = Targeting::ReadLayerMask(data, "layerMask", layerMask);
    ReadMember(data, "rotationSfx", rotationSfx);
    ReadMember(data, "upgradeable", upgradeable);
}

void AddBoomerangEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    if (user && user->GetComponent<Combat::PlayerEntity>()) {
        // Set before the routine starts, since the routine copies the element along with the rest
        // of the run-time data. An ability without an element throws with None.
        Runtime().elementType = data->abilityElement ? data->abilityElement->elementType : Combat::ElementType::None;
        // shared_from_this needs the effect to be owned by a shared_ptr already.
        Engine::Routines::Start(*user, BoomerangLaunch::Run(shared_from_this(), data));
    }
    if (finished) finished();
}

void AddBoomerangEffect::UpgradeEffect(const DamageSkillData& upgrade) {
    // Only the run-time copy changes; the designer's skillData stays as it was read.
    Runtime()
        .UpgradeSkill(&upgrade)
        .UpgradeCollisionData(&upgrade)
        .UpgradeMotionData(&upgrade)
        .UpgradeContactCooldown(upgrade.contactCooldown);
}

std::string AddBoomerangEffect::GetDescription() const {
    const DamageSkillData& runtime = Runtime();
    // Hits per second are the inverse of the contact cooldown: 0.25 s shows as 4.0/s.
    return runtime.damageParameters.GetDescription() +
           Engine::Format("{0}: <color=#FFB51F>{1:N1}/s</color>",
                          Utils::LocalizeString("Frequency", Foundation::Settings::statsTableDb),
                          1.f / runtime.contactCooldown);
}

void AddBoomerangEffect::PreloadPoolableObjects() {
    const DamageSkillData& runtime = Runtime();
    if (!runtime.damageSkillKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(runtime.damageSkillKey);
    if (runtime.impactEffect) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(runtime.impactEffect->impactVfxPoolKey);
}

}  // namespace Duskreach::Abilities::AbilityEffects
