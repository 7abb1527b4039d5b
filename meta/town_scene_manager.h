#pragma once
// The town scene's manager; it exists only in the town.
#include "engine/core/handle.h"
#include "foundation/singleton.h"

namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Meta {

class TownSceneManager : public Foundation::Singleton<TownSceneManager> {
public:
    // The character spawned in the town for the current class; none until it is spawned.
    Engine::Handle<Player::Character> _currentCharacter;

protected:
    // Also names where Utils::Character finds the town's character.
    void OnCreate() override;
};

}  // namespace Duskreach::Meta
