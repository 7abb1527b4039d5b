#pragma once
// The playable classes. Glyph trees and statistics key their records by these names.
#include "engine/save/json.h"

#include <string_view>

namespace Duskreach::Meta {

enum class CharacterClass : int { None = 0, Warrior = 1, Ranger = 2, Mage = 3, Paladin = 4, Juggernaut = 5, Berserker = 6 };

}  // namespace Duskreach::Meta

namespace Duskreach::Engine {
template <>
struct EnumNames<Meta::CharacterClass> {
    static constexpr std::string_view names[] = {"None", "Warrior", "Ranger", "Mage", "Paladin", "Juggernaut", "Berserker"};
};
}  // namespace Duskreach::Engine
