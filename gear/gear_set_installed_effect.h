#pragma once
// The scene object of a generic set ability while its tier is active: it carries the ability's
// name and what undoes the ability on the character. Removing it undoes and destroys it.
#include "engine/core/component.h"
#include "gear/i_gear_set_removable.h"

#include <functional>
#include <string>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Gear {

class GearSetInstalledEffect : public Engine::Component, public IGearSetRemovable {
public:
    std::string identifier;
    std::function<void()> undo;

    // An object under the user's gear anchor (or the user) carrying the effect; announced with
    // OnGearSetActivated.
    static GearSetInstalledEffect& Install(Engine::Object& user, std::string identifier, std::function<void()> undo);

    void RemoveEffect() override;
    std::string PassiveIdentifier() const override { return identifier; }
};

}  // namespace Duskreach::Gear
