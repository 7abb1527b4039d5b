#pragma once
// When the player applies its element: a barrier for a while that the first enemy projectile
// to touch it ends; the cooldown follows the barrier.
#include "combat/element_type.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "talents/shown_talent.h"

namespace Duskreach::Engine {
class CapsuleCollider;
class Collider;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class AerokineticShieldComponent : public ShownTalent {
public:
    Combat::ElementType elementType = Combat::ElementType::None;
    float barrierDuration = 0.f;
    float effectCooldown = 0.f;
    Engine::ObjectHandle effectPrefab;
    bool barrierRunning = false;

    // Takes the capsule collider on its own object as its barrier.
    void ApplyTalentEffect(int level) override;
    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }
    void OnCooldownEnded() override { ShowVisual(effectPrefab, false); }

private:
    friend struct AerokineticBarrier;
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
    void Lower();
    Engine::Handle<Engine::CapsuleCollider> barrier_;
    Engine::RoutineHandle barrierRoutine_;
};

}  // namespace Duskreach::Glyphs::Effects
