#pragma once
// Connects the reward wheel's grants to the inventories and the gear manager.
namespace Duskreach {

void InstallRewardWheelGrants();

}  // namespace Duskreach
