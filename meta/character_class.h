#pragma once
// The playable classes. Glyph trees and statistics key their records by these names.
namespace Duskreach::Meta {

enum class CharacterClass : int { None = 0, Warrior = 1, Ranger = 2, Mage = 3, Paladin = 4, Juggernaut = 5, Berserker = 6 };

}  // namespace Duskreach::Meta
