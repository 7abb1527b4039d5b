#pragma once
// The run controller: one per run scene.
#include "engine/handle.h"
#include "foundation/game_state.h"
#include "foundation/singleton.h"

namespace Duskreach::Player {
class Character;
}
namespace Duskreach::Dungeon {
class Room;
}

namespace Duskreach::Foundation {

class GameManager : public Singleton<GameManager> {
public:
    GameState gameState = GameState::GameStarted;
    GameState previousGameState = GameState::GameStarted;
    // The run's player character; none until it is spawned.
    Engine::Handle<Player::Character> character;
    // The room the player is in.
    Dungeon::Room* currentRoom = nullptr;
};

}  // namespace Duskreach::Foundation
