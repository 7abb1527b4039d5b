#pragma once
// A breakable prop: it takes hits like an entity, and at no hit points left it drops its loot
// (through its hub's destroy event), tells the run a prop broke, infuses its crystal's element
// into the player when the player broke it, and breaks: its colliders and body go, and without
// an animator the whole prop; with one, the broken look stays once the "Destroyed" state plays.
#include "combat/impact_effect_so.h"
#include "dungeon/props/elemental_crystal.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/resources/sound_effect_so.h"

#include <memory>
#include <optional>
#include <vector>

namespace Duskreach::Engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class CombatEvents;
class EntityStats;
class Health;
struct DamageResult;
}  // namespace Duskreach::Combat

namespace Duskreach::Dungeon {

class Destructible : public Engine::Component {
public:
    static constexpr const char* kDestroyFlag = "destroy";
    static constexpr const char* kDestroyedState = "Destroyed";
    static constexpr int kDestroyPoints = 100;

    Foundation::SoundEffectSO hitSE{""};
    Foundation::SoundEffectSO destroySoundEffect{""};
    std::shared_ptr<const Abilities::ImpactEffectSO> impactEffectSO;
    std::optional<ElementalCrystal> elementalCrystal;

    // Siblings, found when the prop is created.
    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<Engine::Rigidbody> rb;
    Engine::Handle<Combat::Health> health;
    Engine::Handle<Combat::CombatEvents> combatEvents;
    Engine::Handle<Combat::EntityStats> entityStats;
    std::vector<Engine::Handle<Engine::Collider>> anyCollider2D;
    // Further siblings that go with the entity once broken (the loot spawner, the hit numbers).
    std::vector<Engine::Handle<Engine::Component>> brokenDrops;

    bool broken() const { return broken_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { animationHandle_.Kill(); }

private:
    void HandleDamage(float healthPercent, int currentHealth, const Combat::DamageResult& damage);
    static Engine::Routine Break(Engine::Handle<Destructible> self);

    Engine::RoutineHandle animationHandle_;
    bool broken_ = false;
};

}  // namespace Duskreach::Dungeon
