#pragma once
// One line of the stats panel: a stat's name and the player's current total, with its sign and
// unit, refreshed whenever the stats change.
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "foundation/shared/stats.h"

#include <string>

namespace Duskreach::Combat {
class EntityStats;
}
namespace Duskreach::Player {
class CharacterEvents;
}

namespace Duskreach::UI {

class StatDisplay : public Engine::Component {
public:
    Combat::Stats stat = Combat::Stats::HP;
    Engine::Handle<Engine::Text> statName;
    Engine::Handle<Engine::Text> totalField;
    // The player's hubs; found on the current character when not set.
    Engine::Handle<Player::CharacterEvents> characterEvents;
    Engine::Handle<Combat::EntityStats> entityStats;

    void UpdateStats();
    // "+1.5/s" for the regenerations, "+12.0%" for percentage stats, "+12" for the rest.
    static std::string FormatTotal(Combat::Stats stat, float value);
    static std::string StatText(Combat::Stats stat);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    // Takes the current character's hubs when missing and listens to them once found.
    void TakeHubs();
    bool isStart_ = true;
    bool listening_ = false;
};

}  // namespace Duskreach::UI
