#pragma once
// Where Utils::Character finds the current character without knowing who holds it: the town's
// manager and the run controller each name their finder when they are created.
namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Player {
class Character;
}

namespace Duskreach::Foundation {

struct CurrentCharacter {
    Player::Character* character = nullptr;
    Engine::Object* object = nullptr;  // its root object
};

using CurrentCharacterFinder = CurrentCharacter (*)();
inline CurrentCharacterFinder townCharacterFinder = nullptr;
inline CurrentCharacterFinder runCharacterFinder = nullptr;

// The town's character in the town scene, the run's in the run scene, else none.
CurrentCharacter FindCurrentCharacter();

}  // namespace Duskreach::Foundation
