/*
 * Hangs a removable effect on the character and runs its undo at most once when it is removed.
 */
#include "gear/gear_set_installed_effect.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_component.h"

namespace Duskreach::Gear {

GearSetInstalledEffect& GearSetInstalledEffect::Install(Engine::Object& user, std::string identifier, std::function<void()> undo) {
    Engine::Object* parent = &user;
    if (const GearComponent* gear = user.GetComponent<GearComponent>())
        if (Engine::Object* anchor = gear->GearComponentsAnchor()) parent = anchor;
    Engine::Object& object = user.world().CreateObject(identifier, parent);
    auto& effect = object.AddComponent<GearSetInstalledEffect>();
    effect.identifier = std::move(identifier);
    // Set before the announcement, so a listener receives an effect that can already be removed.
    effect.undo = std::move(undo);
    Foundation::GameStaticEvents::InvokeGearSetActivatedEvent(&effect);
    return effect;
}

void GearSetInstalledEffect::RemoveEffect() {
    // The member is emptied before the call, so a repeated or nested removal cannot undo twice.
    if (undo) std::exchange(undo, nullptr)();
    object().world().Destroy(object());
}

}  // namespace Duskreach::Gear
