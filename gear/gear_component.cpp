#include "gear/gear_component.h"

#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "combat/character_events.h"

namespace Duskreach::Gear {

void GearComponent::OnCreate() {
    if (!characterEvents) characterEvents = object().GetComponent<Player::CharacterEvents>();
}

void GearComponent::OnStart() {
    applying_ = Engine::Routines::Start(*this, Apply(this, kApplyDelayFrames));
}

void GearComponent::ApplyGear() {
    applying_.Kill();
    applying_ = Engine::Routines::Start(*this, Apply(this, 0));
}

Engine::Routine GearComponent::Apply(Engine::Handle<GearComponent> self, int delayFrames) {
    for (int frame = 0; frame < delayFrames; ++frame) co_await Engine::NextFrame();
    // Nothing is equipped to apply yet.
    co_await Engine::NextFrame();
    if (GearComponent* gear = self.get())
        if (Player::CharacterEvents* events = gear->characterEvents.get()) events->InvokeGearChangedEvent();
}

}  // namespace Duskreach::Gear
