#pragma once
// How a character set-up runs its class's innate passive: the passives (above the player) name
// the runner when a scene is built; the class data names the passive asset by address.
#include <string>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Player {

using InnatePassiveRunner = void (*)(const std::string& address, Engine::Object& user);
inline InnatePassiveRunner innatePassiveRunner = nullptr;

}  // namespace Duskreach::Player
