#pragma once
// The run statistics screen: how the run went (won, lost or still under way), the floor
// reached, the time in the tower, the enemies defeated with their points and the Rozuvov picked
// up. It reads them each time it is shown.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Engine {
class Text;
}

namespace Duskreach::Meta {

class RunStatisticsScreen : public Engine::Component {
public:
    Engine::Handle<Engine::Text> outcomeText;
    Engine::Handle<Engine::Text> floorText;
    Engine::Handle<Engine::Text> timeText;
    Engine::Handle<Engine::Text> enemiesText;
    Engine::Handle<Engine::Text> pointsText;
    Engine::Handle<Engine::Text> rozuvovText;

    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace Duskreach::Meta
