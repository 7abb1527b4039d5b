#pragma once
// A passive's run-time component whose progress rides in the run record.
#include <array>
#include <string>

namespace Duskreach::Passives {

using PassiveProgress = std::array<int, 4>;

class IPassiveLoadable {
public:
    virtual ~IPassiveLoadable() = default;
    // The key of the component's progress entry; unique among the player's components.
    virtual std::string PassiveIdentifier() const = 0;
    virtual PassiveProgress GetPassiveData() const = 0;
    virtual void LoadPassiveData(int value1, int value2, int value3, int value4) = 0;
};

}  // namespace Duskreach::Passives
