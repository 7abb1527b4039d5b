#include "combat/scene_player.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Combat {

Engine::Object* ScenePlayer::Find(Engine::World& world) {
    ScenePlayer& self = world.GetService<ScenePlayer>();
    Engine::Object* kept = self.player_.get();
    if (kept && !kept->destroying() && kept->activeInHierarchy() && kept->CompareTag(Foundation::Settings::playerTag))
        return kept;
    Engine::Object* found = world.FindWithTag(Foundation::Settings::playerTag);
    self.player_ = found ? Engine::Handle<Engine::Object>(found) : Engine::Handle<Engine::Object>();
    return found;
}

Engine::Object* ScenePlayer::Find() {
    Engine::World* world = Engine::World::TryCurrent();
    return world ? Find(*world) : nullptr;
}

}  // namespace Duskreach::Combat
