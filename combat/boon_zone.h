#pragma once
// An area that hands a copy of a buff to the player character while it stands in it: at entry,
// and again each time the buff's duration has passed. Leaving and coming back sooner gives
// nothing new; enemies are never buffed.
#include "combat/buff_parameters.h"
#include "combat/contact_dealer.h"
#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/flow/routine.h"

#include <optional>

namespace Duskreach::Engine {
class Collider;
}

namespace Duskreach::Combat {

class BoonZone : public Engine::Component, public IContactDealer {
public:
    Engine::LayerMask contactMask = Engine::LayerMask::Everything();
    bool collideGroundHitbox = true;

    void ActivateBoonZone(const BuffParameters& buff);
    void DeactivateBoonZone();
    bool IsActive() const { return zoneActive_; }
    Engine::Object* GetDealer() override { return &object(); }

    void OnTriggerEnter(Engine::Collider& other) override { HandleContact(other); }
    void OnTriggerStay(Engine::Collider& other) override { HandleContact(other); }

protected:
    void OnDisable() override { preventSleepModeCoroutine_.Kill(); }

private:
    bool CanContact(const Engine::Collider& other) const;
    void HandleContact(const Engine::Collider& other);

    std::optional<BuffParameters> boonParameters_;
    Engine::RoutineHandle preventSleepModeCoroutine_;
    bool zoneActive_ = false;
};

}  // namespace Duskreach::Combat
