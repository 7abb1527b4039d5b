#pragma once
// A piece of a room's scenery: its sprite starts dimmed with the room and is lit with it, the
// pieces that give light taking the glow look.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Engine {
class SpriteRenderer;
}

namespace Duskreach::Dungeon {

class Environment : public Engine::Component {
public:
    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    bool hasLighting = false;

protected:
    // Dimmed at creation rather than at the first frame: the scenery first shows when its room
    // lights, and a later start would undo the fade already under way.
    void OnCreate() override;
};

}  // namespace Duskreach::Dungeon
