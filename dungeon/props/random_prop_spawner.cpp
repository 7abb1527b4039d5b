/*
 * Hides the whole group, draws one index, then shows that prop and destroys the others; a list
 * filled in beforehand takes the place of the children.
 */
#include "dungeon/props/random_prop_spawner.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace Duskreach::Dungeon {

void RandomPropSpawner::OnStart() {
    // The list holds its own handles, so destroying children in the last loop does not disturb
    // what it walks over.
    if (propsToSpawn.empty())
        for (Engine::Object* child : object().children()) propsToSpawn.emplace_back(child);
    for (const Engine::ObjectHandle& prop : propsToSpawn)
        if (Engine::Object* o = prop.get()) o->SetActive(false);
    if (propsToSpawn.empty()) {
        Engine::Log::Warning("No props to spawn");
        return;
    }
    const int chosen = Engine::Random::Range(0, static_cast<int>(propsToSpawn.size()));
    for (int i = 0; i < static_cast<int>(propsToSpawn.size()); ++i) {
        Engine::Object* o = propsToSpawn[static_cast<std::size_t>(i)].get();
        if (!o) continue;
        if (i == chosen) {
            o->SetActive(true);
            kept_ = o;
        } else {
            object().world().Destroy(*o);
        }
    }
}

}  // namespace Duskreach::Dungeon
