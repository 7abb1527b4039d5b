#pragma once
// The town areas; exactly one is shown at a time.
namespace Duskreach::Meta {

enum class ActiveScene : int { MainTown = 0, GuildHall = 1, CrafterStall = 2, Warehouse = 3, GlyphMaster = 4 };

}  // namespace Duskreach::Meta
