#pragma once
// A destructible totem a boss raises: a small entity of its own at the boss's level, joined to
// the boss's fire point by a beam. Destroying it counts down the boss's totems; running out its
// lifetime, or outliving its boss, despawns it without counting. A totem ends once: after the
// first end it takes no more damage, and later kills, lifetime ends or boss checks do nothing.
// Totems are made for each raise and destroyed at their end, not pooled.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/render/material.h"

#include <memory>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Combat {
class EntityStatsProgressionSO;
struct DamageResult;
}  // namespace Duskreach::Combat
namespace Duskreach::Engine {
class LineRenderer;
class SpriteRenderer;
class World;
}  // namespace Duskreach::Engine
namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Enemies {
class BossAI;
}

namespace Duskreach::Enemies::Totems {

class BossTotem : public Engine::Component {
public:
    static constexpr float kBeamGrowthSeconds = 1.f;
    static constexpr float kBossCheckSeconds = 0.25f;
    static constexpr float kDespawnSeconds = 0.5f;

    // Scene-wired parts of the totem body.
    Engine::Handle<Engine::LineRenderer> energyConnector;
    Engine::Handle<Engine::Object> vfxPrefab;
    Engine::Handle<Engine::Object> healthBarFill;
    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;

    Engine::Handle<BossAI> invoker;
    Engine::Handle<Engine::Object> endConnectorTransform;
    std::shared_ptr<const Abilities::ImpactEffectSO> impactEffectSO;
    int totemLevel = 1;

    // A new totem body at the position, not yet initialised.
    static BossTotem& Create(Engine::World& world, Engine::Vec3 position);

    void InitializeTotem(BossAI& spawner, Engine::Object* endConnector, const Engine::Material* spriteMaterial,
                         const Engine::Material* connectorMaterial, const Combat::EntityStatsProgressionSO* stats,
                         std::shared_ptr<const Abilities::ImpactEffectSO> impactEffect, float totemLifetime,
                         const Foundation::SoundEffectSO* chargeSoundEffect);
    // Ends the totem; destroyed is true when its hit points ran out. Only the first call counts.
    void DestroyTotem(bool destroyed);
    // The end of the despawn: stops the charge sound and removes the totem.
    void DestroyGameObject();

    bool IsEnding() const { return ending_; }
    float HealthBarShare() const { return healthBarShare_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& result);
    void SetHealthBar(float share);
    void KillRoutines();
    static Engine::Routine BeamGrowth(Engine::Handle<BossTotem> self, Engine::Vec3 end);
    static Engine::Routine BeamFollow(Engine::Handle<BossTotem> self);
    static Engine::Routine Lifetime(Engine::Handle<BossTotem> self, float seconds);
    static Engine::Routine BossCheck(Engine::Handle<BossTotem> self);
    static Engine::Routine Despawn(Engine::Handle<BossTotem> self);

    bool ending_ = false;
    float healthBarShare_ = 1.f;
    Engine::RoutineHandle chargeSound_;
    Engine::RoutineHandle bossCheck_;
    Engine::RoutineHandle beamFollow_;
    Engine::RoutineHandle lifetime_;
    Engine::RoutineHandle beamGrowth_;
};

}  // namespace Duskreach::Enemies::Totems
