#pragma once
// The town scene's manager; it exists only in the town.
#include "engine/core/handle.h"
#include "foundation/shared/singleton.h"

#include <string_view>

namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Meta {

class TownSceneManager : public Foundation::Singleton<TownSceneManager> {
public:

    // The character spawned in the town for the current class; none until it is spawned.
    Engine::Handle<Player::Character> _currentCharacter;
    // A saved record failed to load: the town saves no more.
    bool _loadFailed = false;

protected:
    // Also names where Utils::Character finds the town's character.
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void HandleGameEvent(std::string_view name);
    // Stops the town's saves and tells the player, once per visit.
    void ReportLoadFailed();

    bool reported_ = false;
};

}  // namespace Duskreach::Meta
