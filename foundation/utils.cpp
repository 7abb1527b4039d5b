/*
 * Answers which scene is active and, from that, which manager holds the current player character:
 * the town's in the town scene, the run's in the run scene, and none elsewhere.
 */
#include "foundation/utils.h"

#include "engine/core/world.h"
#include "foundation/game_manager.h"
#include "foundation/settings.h"
#include "meta/town_scene_manager.h"

namespace Duskreach::Foundation {
namespace {

bool ActiveSceneIs(std::string_view name) {
    Engine::World* world = Engine::World::TryCurrent();
    // Without a world no scene counts as active, whatever the name.
    return world && world->scenes().activeSceneName() == name;
}

}  // namespace

bool Utils::InRunScene() { return ActiveSceneIs(Settings::runSceneName); }
bool Utils::InTownScene() { return ActiveSceneIs(Settings::townSceneName); }
bool Utils::InLoginScene() { return ActiveSceneIs(Settings::loginSceneName); }

Player::Character* Utils::Character() {
    if (InTownScene()) {
        const Meta::TownSceneManager* town = Meta::TownSceneManager::Instance();
        return town ? town->_currentCharacter.get() : nullptr;
    }
    if (InRunScene()) {
        const GameManager* run = GameManager::Instance();
        return run ? run->character.get() : nullptr;
    }
    return nullptr;
}

bool Utils::Is(std::string_view a, std::string_view b) {
    // A view without data equals only another such view. Plain == would also call it equal to "",
    // since both have length zero.
    if (a.data() == nullptr || b.data() == nullptr) return a.data() == b.data();
    return a == b;
}

}  // namespace Duskreach::Foundation
