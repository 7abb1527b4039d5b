/*
 * Remembers which unique rewards have been taken, with one mark per reward id that the pick event
 * sets and chests consult when drawing.
 */
#include "dungeon/props/chest_rewards_manager.h"

#include "foundation/shared/game_static_events.h"

namespace Duskreach::Dungeon {

void ChestRewardsManager::OnCreate() {
    Singleton::OnCreate();
    RegisterUniqueRewards();
}

// Also when enabled: pools set after creation get their entries too; taken marks stay.
void ChestRewardsManager::RegisterUniqueRewards() {
    for (const RewardRef& reward : uniqueRewards)
        if (reward && !uniqueRewardCollection_.contains(reward->rewardID)) uniqueRewardCollection_[reward->rewardID] = false;
}

void ChestRewardsManager::OnEnable() {
    RegisterUniqueRewards();
    Keep(Foundation::GameStaticEvents::OnRewardPicked.Subscribe([this](const ArchitectRewardSO* reward, std::uint8_t) {
        if (!reward) return;
        // Catches rewards added to the list since enabling, so their first pick is marked too. A
        // reward outside uniqueRewards has no entry and stays unmarked.
        RegisterUniqueRewards();
        const auto it = uniqueRewardCollection_.find(reward->rewardID);
        if (it != uniqueRewardCollection_.end()) it->second = true;
    }));
}

}  // namespace Duskreach::Dungeon
