#pragma once
// The scene object of a player character: the "Player"-tagged root with the character's
// components. Every class is spawned from it and then set up from its class asset.
#include "engine/core/world.h"

namespace Duskreach::Player {

Engine::ObjectTemplate CharacterTemplate();

}  // namespace Duskreach::Player
