/*
 * Answers player lookups from two cached handles, the object and its Health. The static calls
 * reach the world's service and go through FindPlayer, so a stale object is replaced before it is
 * used.
 */
#include "combat/scene_player.h"

#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Combat {

Engine::Object* ScenePlayer::FindPlayer(Engine::World& world) {
    Engine::Object* kept = player_.get();
    if (kept && !kept->destroying() && kept->activeInHierarchy() && kept->CompareTag(Foundation::Settings::playerTag))
        return kept;
    Engine::Object* found = world.FindWithTag(Foundation::Settings::playerTag);
    // A failed search empties the handle, so the next call searches again.
    player_ = found ? Engine::Handle<Engine::Object>(found) : Engine::Handle<Engine::Object>();
    return found;
}

Engine::Object* ScenePlayer::Find(Engine::World& world) { return world.GetService<ScenePlayer>().FindPlayer(world); }

Health* ScenePlayer::FindHealth(Engine::World& world) {
    ScenePlayer& self = world.GetService<ScenePlayer>();
    Engine::Object* player = self.FindPlayer(world);
    if (!player) return nullptr;
    // Components only join at the end of an object's list, so a live kept one is still the first.
    if (Health* kept = self.health_.get(); kept && &kept->object() == player) return kept;
    Health* found = player->GetComponent<Health>();
    // Reached when the player changed or the kept Health is gone. A player without one is asked
    // again on each call.
    self.health_ = found;
    return found;
}

Engine::Object* ScenePlayer::Find() {
    Engine::World* world = Engine::World::TryCurrent();
    return world ? Find(*world) : nullptr;
}

}  // namespace Duskreach::Combat
