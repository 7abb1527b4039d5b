#pragma once
// One room hazard of any kind, configured from its designer asset: it materialises, waits for a
// touch (or to be broken), applies its effects to the toucher, to everything around it or
// through a lasting zone, then fades and switches itself and its spawner off. It switches off
// when the run leaves the floor too. Colliders without a damageable entity are left alone.
#include "dungeon/props/environment_hazard_so.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"

#include <memory>
#include <string>
#include <utility>

namespace Duskreach::Engine {
class BoxCollider;
class CapsuleCollider;
class Collider;
class Material;
class SpriteRenderer;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class CombatEvents;
class EntityStats;
class Health;
struct DamageResult;
struct EntityStatsProgressionSO;
}  // namespace Duskreach::Combat

namespace Duskreach::Dungeon {

class EnvironmentHazard : public Engine::Component {
public:
    EnvironmentHazardType hazardType = EnvironmentHazardType::None;
    // Shown when the effect fires; a contact zone's visual carries its ContactDamageDealer.
    Engine::ObjectHandle effectVisual;
    // What the radius forms find.
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    // Its "_FadeAmount" runs the materialise and dematerialise fades; a plain one when unset.
    std::shared_ptr<Engine::Material> materializeMaterial;

    Engine::Handle<Combat::Health> healthComponent;
    Engine::Handle<Combat::EntityStats> statsComponent;
    Engine::Handle<Combat::CombatEvents> combatEvents;
    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    Engine::Handle<Engine::BoxCollider> boxCollider;
    Engine::Handle<Engine::CapsuleCollider> capsuleCollider;

    // Configures and starts the hazard; its stat sheet is read from the asset's address. The
    // asset is held, not copied (a room's hazards start as it is entered).
    virtual void InitializeHazard(std::shared_ptr<const EnvironmentHazardSO> asset);
    // The same from a copy of the settings.
    void InitializeHazard(const EnvironmentHazardSO& hazardSO);
    // For a hazard built hidden and configured later (when its room first shows): reads its stat
    // sheet, makes its fade material and hears its events now, at the floor's building, so that
    // the configuring makes nothing new mid-play.
    void Prepare(const EnvironmentHazardSO& hazardSO);

    // The true damage of one hit is drawn from [first, second) on this floor.
    static std::pair<int, int> TrueDamageRange(int minTrueDamage, int maxTrueDamage, int floor);
    // One heal for a variance draw v (a fraction) on this floor.
    static int HealAmount(int baseHeal, float v, int floor);

    const EnvironmentHazardSO& settings() const;
    bool configured() const { return configured_; }
    bool isMaterialize() const { return isMaterialize_; }
    bool isDestroyed() const { return isDestroyed_; }
    bool isColliding() const { return isColliding_; }
    float healVariance() const { return healVariance_; }
    float chanceToApplyElement() const { return chanceToApplyElement_; }

    void OnTriggerEnter(Engine::Collider& other) override { HandleTriggerEnter(other); }

protected:
    virtual void HandleDisable();
    virtual void HandleTriggerEnter(Engine::Collider& other);
    virtual void HandleDamage(float healthPercent, int currentHealth, const Combat::DamageResult& damage);

    void OnCreate() override;

private:
    struct Target;
    void CacheComponents();
    void ShowHazard(bool shown);
    void Trigger(Engine::Handle<Combat::EntityStats> touching, bool byBreaking);
    void ApplyEffects(Engine::Handle<Combat::EntityStats> touching, bool byBreaking);
    void ApplyToOne(Combat::EntityStats& target);
    void ApplyToRadius();
    void OpenContactZone();
    void OpenHealingZone();
    void ShowEffectVisual(bool shown);
    void ScheduleDisable();
    void Dematerialize();
    void PlayAt(const Foundation::SoundEffectSO& sound, Engine::Vec3 at) const;

    static Engine::Routine Materialize(Engine::Handle<EnvironmentHazard> self, bool in);
    static Engine::Routine Lifetime(Engine::Handle<EnvironmentHazard> self, float seconds);
    static Engine::Routine ZoneLifetime(Engine::Handle<EnvironmentHazard> self, float seconds);
    static Engine::Routine HealingZone(Engine::Handle<EnvironmentHazard> self);
    static Engine::Routine DelayedTrigger(Engine::Handle<EnvironmentHazard> self, Engine::Handle<Combat::EntityStats> touching,
                                          bool byBreaking, float delay);
    static Engine::Routine DisableAfter(Engine::Handle<EnvironmentHazard> self, float delay);

    std::shared_ptr<const EnvironmentHazardSO> settings_;
    std::shared_ptr<const void> statsTable_;
    // What Prepare read and made ahead of the configuring.
    std::string preparedStatsAddress_;
    std::shared_ptr<const Combat::EntityStatsProgressionSO> preparedStats_;
    std::shared_ptr<Engine::Material> preparedFade_;
    const Engine::Material* preparedFadeSource_ = nullptr;
    bool subscribed_ = false;
    float healVariance_ = 0.f;
    float chanceToApplyElement_ = 0.f;
    Engine::RoutineHandle lifetimeRoutine_, zoneLifetimeRoutine_, healingZoneRoutine_, fadeRoutine_;
    std::shared_ptr<Engine::Material> previousMaterial_;
    bool configured_ = false;
    bool isMaterialize_ = false;
    bool isDestroyed_ = false;
    bool isColliding_ = false;
    bool zoneOpened_ = false;
};

}  // namespace Duskreach::Dungeon
