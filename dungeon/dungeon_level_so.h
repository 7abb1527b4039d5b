#pragma once
// The designer definition of one tower floor; compared by identity only.
namespace Duskreach::Dungeon {

class DungeonLevelSO {};

}  // namespace Duskreach::Dungeon
