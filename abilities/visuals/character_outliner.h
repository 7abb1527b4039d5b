#pragma once
// Keeps an outline sprite in step with a character's animated one: while the outline renderer
// is on, it takes the main renderer's current sprite and facing every frame. At the first start
// the outline gets its own copy of the outline material and is switched off; whoever wires the
// look switches it on. Going inactive stops the mirroring and hides the outline; coming back
// mirrors again.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

#include <memory>

namespace Duskreach::Engine {
class Material;
class SpriteRenderer;
}  // namespace Duskreach::Engine

namespace Duskreach::Abilities::Visuals {

class CharacterOutliner : public Engine::Component {
public:
    Engine::Handle<Engine::SpriteRenderer> outlineRenderer;
    Engine::Handle<Engine::SpriteRenderer> mainRenderer;
    std::shared_ptr<Engine::Material> outlineMaterial;

    // Switches the outline on or off.
    void ShowOutline(bool shown);
    bool mirroring() const { return tick_.alive(); }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine Mirror(Engine::Handle<CharacterOutliner> self);
    void StartMirroring();

    Engine::RoutineHandle tick_;
    bool started_ = false;
};

}  // namespace Duskreach::Abilities::Visuals
