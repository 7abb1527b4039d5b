#pragma once
// What a pickup does to whoever collects it. Each kind lives in items/pickups/; designer data
// names the kind in "kind" beside its fields.
#include "engine/save/json.h"

#include <memory>

namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Items {

class PickupEffect {
public:
    virtual ~PickupEffect() = default;
    virtual void ActivatePickupEffect(Engine::Object& picker, int expPoints, int rozuvov) const = 0;
    // Gear pickups are pooled apart and may be held back by the loot filter.
    virtual bool IsGearPickup() const { return false; }

protected:
    // The picker's character, or none with the error logged.
    static Player::Character* PickerCharacter(Engine::Object& picker);
};

// The kind named by "kind", read from the rest of the object; none, logged, for an unknown kind.
std::shared_ptr<const PickupEffect> MakePickupEffect(const Engine::Json& json);

}  // namespace Duskreach::Items
