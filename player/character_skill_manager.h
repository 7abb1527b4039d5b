#pragma once
// The player's skill book.
#include "engine/component.h"

namespace Duskreach::Player {

class CharacterSkillManager : public Engine::Component {};

}  // namespace Duskreach::Player
