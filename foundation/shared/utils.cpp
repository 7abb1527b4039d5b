/*
 * Compares the active scene's name with the names in Settings, then lets the matching scene's
 * finder supply the current character.
 */
#include "foundation/shared/utils.h"

#include "engine/core/world.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Foundation {
namespace {

bool ActiveSceneIs(std::string_view name) {
    Engine::World* world = Engine::World::TryCurrent();
    // Without a current world every scene test is false, so the character lookup ends with none.
    return world && world->scenes().activeSceneName() == name;
}

}  // namespace

bool Utils::InRunScene() { return ActiveSceneIs(Settings::runSceneName); }
bool Utils::InTownScene() { return ActiveSceneIs(Settings::townSceneName); }
bool Utils::InLoginScene() { return ActiveSceneIs(Settings::loginSceneName); }

CurrentCharacter FindCurrentCharacter() {
    if (Utils::InTownScene()) return townCharacterFinder ? townCharacterFinder() : CurrentCharacter{};
    if (Utils::InRunScene()) return runCharacterFinder ? runCharacterFinder() : CurrentCharacter{};
    return {};
}

Player::Character* Utils::Character() { return FindCurrentCharacter().character; }

bool Utils::Is(std::string_view a, std::string_view b) {
    // Comparing views looks at length and content only, so without this test a null text would
    // equal an empty one.
    if (a.data() == nullptr || b.data() == nullptr) return a.data() == b.data();
    return a == b;
}

}  // namespace Duskreach::Foundation
