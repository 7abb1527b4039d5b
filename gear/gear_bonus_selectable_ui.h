#pragma once
// One affix line: its stat and value (soul-bound ones in gold) and how often it was upgraded.
// The soul binder also uses it as a selectable line, previewing an unknown value as "+?".
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace Duskreach::Engine {
class Text;
}

namespace Duskreach::Gear {

class GearBonusInstance;

class GearBonusSelectableUI : public Engine::Component {
public:
    static constexpr const char* kDefaultHex = "#FFFFFF";
    static constexpr const char* kSoulBindedHex = "#FFE92B";

    bool selectable = false;
    Engine::Handle<Engine::Text> bonusStat;
    Engine::Handle<Engine::Text> bonusValue;
    Engine::Handle<Engine::Text> upgradeTimes;  // may be absent

    void SetGearBonus(int gearBonusIndex, const GearBonusInstance* bonus, bool bindOnly);
    void SetDefault();
    // Raises OnGearBonusSelected with the line's index when it holds an affix.
    void Select();
    bool holdsAffix() const { return holds_; }

private:
    int index_ = -1;
    bool holds_ = false;
};

}  // namespace Duskreach::Gear
