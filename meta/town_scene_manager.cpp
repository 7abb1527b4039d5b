#include "meta/town_scene_manager.h"

#include "foundation/current_character.h"
#include "player/character.h"

namespace Duskreach::Meta {

void TownSceneManager::OnCreate() {
    Foundation::Singleton<TownSceneManager>::OnCreate();
    Foundation::townCharacterFinder = [] {
        const TownSceneManager* town = Instance();
        Player::Character* c = town ? town->_currentCharacter.get() : nullptr;
        return Foundation::CurrentCharacter{c, c ? &c->object() : nullptr};
    };
}

}  // namespace Duskreach::Meta
