#pragma once
// The run-time side every listening glyph effect shares: the character it serves, its cooldown
// flag and its subscriptions, which end when the component is disabled or destroyed.
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Glyphs::Effects {

class GlyphListeningComponent : public Engine::Component {
public:
    Engine::Handle<Player::Character> _character;
    bool _onCooldown = false;

    bool onCooldown() const { return _onCooldown; }

protected:
    // Keeps the current character and clears the state; subscriptions go to listening_.
    void Begin();
    // The flag is set now and cleared after the seconds of game time.
    void StartCooldown(float seconds);
    // Started on this component, so it ends with it.
    void Run(Engine::Routine routine);
    void OnDisable() override { End(); }
    void OnDestroy() override { End(); }
    virtual void End() { listening_.Clear(); }

    Engine::Connections listening_;
};

}  // namespace Duskreach::Glyphs::Effects
