#pragma once
// The floor architect: after a run that starts on a later floor it hands out the rewards of the
// skipped floors, then lets the run begin; it also opens the way to the next floor.
#include "engine/core/object.h"
#include "foundation/singleton.h"

#include <string_view>

namespace Duskreach::Dungeon {

class TowerArchitect : public Foundation::Singleton<TowerArchitect> {
public:
    bool interactable = true;
    // The screen that offers the skipped floors' rewards and calls FinishRetrace when they are
    // taken; without one the retrace ends at once.
    Engine::ObjectHandle rewardScreen;
    bool retracing() const { return retracing_; }

    // The retraced rewards were all taken: the run plays on from here with the controls on.
    void FinishRetrace();
    // Start the next floor, in the same biome or in the announced one.
    void AdvanceFloor();
    void AdvanceToBiomeChangedFloor();

protected:
    void OnEnable() override;

private:
    void HandleGameEvent(std::string_view name);
    bool retracing_ = false;
};

}  // namespace Duskreach::Dungeon
