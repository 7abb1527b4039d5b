#pragma once
// The walk from the town into the tower: announces it, stores the bag, saves, announces the
// scene change, shows the "ToTower" loading picture, waits for the language tables, and loads
// the run scene. The town's own canvas carries its name, the loading picture and the black
// overlay of its transitions.
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/core/component.h"
#include "engine/flow/routine.h"

#include <functional>

namespace Duskreach::Engine {
struct Sprite;
}

namespace Duskreach::Foundation {

class TowerEntrance : public Engine::Component {
public:
    Engine::Handle<Engine::Image> loadingScreen;
    Engine::Handle<Engine::CanvasGroup> fadeOverlay;
    // Set by the scene: what the town does with the bag just before it saves and goes.
    std::function<void()> storeBag;

    // Announces "EnterTower", stores the bag, saves (unless told not to) and loads the run; once.
    void EnterTower(bool save = true);
    bool entering() const { return entering_; }

private:
    Engine::Routine EnterRoutine(bool save);
    bool entering_ = false;
};

// The town's screen canvas: its name, the loading picture and the black overlay.
TowerEntrance& BuildTownEntrance(Engine::Object& root);

}  // namespace Duskreach::Foundation
