#pragma once
// The world's player object, kept as a handle with the world: the enemies ask for their target
// every frame, and a live handle answers without a search. The first object tagged "Player" is
// found again when the handle goes, switches off or loses the tag.
#include "engine/core/handle.h"
#include "engine/core/service.h"

namespace Duskreach::Engine {
class Object;
class World;
}  // namespace Duskreach::Engine

namespace Duskreach::Combat {

class Health;

class ScenePlayer : public Engine::Service {
public:
    explicit ScenePlayer(Engine::World&) {}
    // The player's root object in that world, or none.
    static Engine::Object* Find(Engine::World& world);
    // The same in the current world; none without one.
    static Engine::Object* Find();
    // The first Health on that player, or none; kept too, since every enemy asks each frame
    // whether its target still lives.
    static Health* FindHealth(Engine::World& world);

private:
    Engine::Object* FindPlayer(Engine::World& world);

    Engine::Handle<Engine::Object> player_;
    Engine::Handle<Health> health_;
};

}  // namespace Duskreach::Combat
