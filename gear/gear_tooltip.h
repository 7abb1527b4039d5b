#pragma once
// The gear detail panel: name and rarity, level, both stats, the affix lines, the set's name and
// its first two tiers with the pieces counted towards each ("2/2" lit when the tier is on).
// It shows a piece when one is picked (OnGearInstanceSelected) or a gear item is selected, and
// again when the shown piece levels up.
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <array>
#include <string>

namespace Duskreach::Engine {
class Text;
}

namespace Duskreach::Gear {

class GearInstance;
class GearBonusSelectableUI;

class GearTooltip : public Engine::Component {
public:
    Engine::Handle<Engine::Text> gearName;
    Engine::Handle<Engine::Text> gearRarity;
    Engine::Handle<Engine::Text> gearLevel;
    Engine::Handle<Engine::Text> primaryStat;
    Engine::Handle<Engine::Text> primaryValue;
    Engine::Handle<Engine::Text> secondaryStat;
    Engine::Handle<Engine::Text> secondaryValue;
    std::array<Engine::Handle<GearBonusSelectableUI>, 4> gearBonuses;
    bool displayGearSet = true;
    Engine::Handle<Engine::Text> gearSetName;
    std::array<Engine::Handle<Engine::Text>, 2> piecesRequirement;
    std::array<Engine::Handle<Engine::Text>, 2> piecesBonusDescription;
    Engine::Color inactiveColor{0.55f, 0.55f, 0.6f, 1.f};
    Engine::Color activeColor{0.45f, 1.f, 0.5f, 1.f};
    std::string defaultText;

    void DisplayGearInstanceDetails(const GearInstance* piece);
    const std::string& shownId() const { return shown_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FillDefaults();
    void FillSet(const GearInstance& piece);

    std::string shown_;
    Engine::Connections listening_;
};

}  // namespace Duskreach::Gear
