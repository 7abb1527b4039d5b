#pragma once
// One reward card the floor architect can offer. Hub events carry it unchanged.
namespace Duskreach::Dungeon {

class ArchitectRewardSO {};

}  // namespace Duskreach::Dungeon
