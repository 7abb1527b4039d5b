#pragma once
// A passive's run-time component as the HUD shows it; polled every 0.08 s by its slot.
#include <string>

namespace Duskreach::Passives {

class IPassiveDisplayable {
public:
    virtual ~IPassiveDisplayable() = default;
    virtual void InitializePassiveComponent() = 0;
    // The stack count (Stacking, Aura) or the seconds left (Timer).
    virtual float GetPassiveDisplayable() const = 0;
    // The slot's fill, 0 to 1.
    virtual float GetPassiveDisplayablePercent() const = 0;
    virtual std::string GetDescription() = 0;
};

}  // namespace Duskreach::Passives
