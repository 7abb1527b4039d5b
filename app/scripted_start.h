#pragma once
// A start for check runs and screenshots: past the title straight into the run with a chosen
// class and floor, and, when asked, into the floor's boss room with the boss stage open (every
// other room counted as cleared), as soon as the floor hands the input to the player. Without
// the skip the title and the town are played as usual, and the first run entered goes to its
// boss room.
#include "engine/core/component.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::App {

struct ScriptedStartDef {
    std::string className = "Warrior";
    int floor = 0;  // 0 is the first floor
    bool bossRoom = false;
    // With bossRoom: the character enters it with a tenth of its hit points (a fall comes soon).
    bool frail = false;
    // False: no class or floor is chosen; whatever run the player enters goes to the boss room.
    bool skipTitle = true;
    // Blessings taken at their highest grade as soon as the run hands the input to the player,
    // as a reward card would grant them (for check runs and screenshots of a fight).
    std::vector<std::string> blessings = {};
    // Gear pieces (item ids) put on before the run loads, as the equipment screen would.
    std::vector<std::string> gear = {};
};

class ScriptedStart : public Engine::Component {
public:
    ScriptedStartDef def;

protected:
    void Tick() override;

private:
    void GrantBlessings();
    void WearGear();
    bool granted_ = false;
    enum class Step { Title, Run, Done };
    static constexpr int kMaxWaitFrames = 3600;
    Step step_ = Step::Title;
    static constexpr int kSettleFrames = 30;
    int waitedFrames_ = 0;
    int settledFrames_ = 0;
};

// Loads the title and leaves a ScriptedStart that outlives the scene loads.
void StartScripted(Engine::World& world, ScriptedStartDef def);

}  // namespace Duskreach::App
