#pragma once
// Lights the player's outline while it sprints: on at the sprint's start, off at its end.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Abilities::Visuals {
class CharacterOutliner;
}
namespace Duskreach::Engine {
class SpriteRenderer;
}

namespace Duskreach::Player {

class SprintOutline : public Engine::Component {
public:
    Engine::Handle<Abilities::Visuals::CharacterOutliner> outliner;

protected:
    void OnEnable() override;

private:
    void Show(bool shown) const;
};

// The outline under the player's figure (a larger, glowing copy of its sprite behind it) with
// its outliner, lit while sprinting.
void BuildPlayerOutline(Engine::Object& player, Engine::SpriteRenderer& figure);

}  // namespace Duskreach::Player
