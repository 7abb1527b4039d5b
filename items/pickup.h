#pragma once
// A pooled pickup. Armed from a pickup definition, it pops out of the body on an arc, waits
// on the floor, hops back once the player comes within reach and then chases the player,
// faster every physics step; on touch it applies its effect and, for items, goes into the bag.
// A pickup the bag cannot take waits where it is until there is room; one held back by the
// loot filter stays on the floor unless collected on purpose. It leaves after its lifetime,
// when collected, or when the run moves to another floor.
#include "combat/animation_curve.h"
#include "combat/drop.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/physics/layer_mask.h"

#include <functional>
#include <memory>
#include <string>

namespace Duskreach::Engine {
class Rigidbody;
class SpriteRenderer;
class WorldText;
class Collider;
}  // namespace Duskreach::Engine

namespace Duskreach::Items {

class DropData;
class InventoryItem;
class PickupEffect;

class Pickup : public Engine::Component, public IDroppable {
public:
    // Layers that stop the pop-out arc.
    Engine::LayerMask layerMask;
    float dropRange = 2.f;
    Combat::AnimationCurve moveToPickerCurveY;
    float retraceTime = 0.5f;
    float retraceDistance = 2.f;

    // Parts of the template.
    Engine::Handle<Engine::SpriteRenderer> sprite;
    Engine::Handle<Engine::Object> glowVfx;
    Engine::Handle<Engine::Object> beamVfx;
    Engine::Handle<Engine::Object> orbitVfx;
    Engine::Handle<Engine::Object> shadowSprite;
    Engine::Handle<Engine::WorldText> lootName;
    Engine::Handle<Engine::Object> wishlistedMaterial;
    Engine::Handle<Engine::Rigidbody> rb;

    // Whether an item id is a material of a wish-listed recipe; set by the crafting side.
    static inline std::function<bool(const std::string&)> wishlisted;

    void InitializeDrop(const DropData* dropData, int expPoints, int rozuvov) override;
    // Makes a waiting pickup fly to the player at once, past the loot filter.
    void Collect();
    void ActivatePickupEffect(Engine::Object& picker);

    // Run-time state, readable for the screens and tests.
    bool hasBeenPickedup() const { return hasBeenPickedup_; }
    bool isFiltered() const { return isFiltered_; }
    bool showGlowVfx() const { return showGlowVfx_; }
    int expPoints() const { return expPoints_; }
    int rozuvov() const { return rozuvov_; }
    float speed() const { return speed_; }
    const DropData* dropData() const { return data_; }
    // The bag cannot take what this pickup brings.
    bool IsInventoryFull() const;

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    static Engine::Routine PickupRoutine(Pickup* self);
    static Engine::Routine FlightRoutine(Pickup* self);
    static Engine::Routine RetreatRoutine(Pickup* self);
    static Engine::Routine LifetimeRoutine(Pickup* self, float seconds);
    bool IsFilteredNow() const;
    void SetLootName();
    void StartFlight();
    void KillRoutines();
    Engine::Vec3 TargetPoint() const;

    const DropData* data_ = nullptr;
    std::string lootText_;  // kept: pooled pickups name each drop
    std::shared_ptr<const InventoryItem> item_;
    std::shared_ptr<const PickupEffect> effect_;
    int expPoints_ = 0;
    int rozuvov_ = 0;
    float speed_ = 0.f;
    float acceleration_ = 0.f;
    float pickupDistance_ = 0.f;
    bool moveTowardsPicker_ = true;
    bool pickedInInventory_ = false;
    bool hasBeenPickedup_ = false;
    bool showGlowVfx_ = false;
    bool isFiltered_ = false;
    Engine::RoutineHandle lifetime_;
    Engine::RoutineHandle pickup_;
    Engine::RoutineHandle flight_;
    Engine::RoutineHandle retreat_;
};

}  // namespace Duskreach::Items
