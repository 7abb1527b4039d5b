#pragma once
// An installed gear-set effect: it undoes itself, names itself (unique among effects active
// together, and the HUD slot it removes), and may hand out four counters that outlive a gear
// change.
#include <array>
#include <string>

namespace Duskreach::Gear {

using GearSetCounters = std::array<int, 4>;

// The counters of an effect, kept across gear changes and in the scene record.
class IGearSetLoadable {
public:
    virtual ~IGearSetLoadable() = default;
    virtual GearSetCounters GetPassiveData() const = 0;
    virtual void LoadPassiveData(int value1, int value2, int value3, int value4) = 0;
};

class IGearSetRemovable {
public:
    virtual ~IGearSetRemovable() = default;
    virtual void RemoveEffect() = 0;
    virtual std::string PassiveIdentifier() const = 0;
    virtual IGearSetLoadable* LoadableComponent() { return nullptr; }
};

}  // namespace Duskreach::Gear
