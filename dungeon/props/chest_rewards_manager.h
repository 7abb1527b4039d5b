#pragma once
// The run's pools of chest rewards, and which unique ones were taken: every unique reward has an
// entry, marked taken when a pick names it.
#include "dungeon/architect_reward_so.h"
#include "engine/save/json.h"
#include "foundation/shared/singleton.h"

#include <string>
#include <vector>

namespace Duskreach::Dungeon {

class ChestRewardsManager : public Foundation::Singleton<ChestRewardsManager> {
public:
    int rewardsNumber = 3;
    std::vector<RewardRef> itemRewards, statBoostRewards, passiveAbilityRewards;
    RewardRef skillPointReward;
    std::vector<RewardRef> uniqueRewards;

    // Whether a reward is unique and already taken.
    bool Taken(const std::string& rewardID) const { return uniqueRewardCollection_.Get(rewardID, false); }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void RegisterUniqueRewards();
    Engine::OrderedMap<std::string, bool> uniqueRewardCollection_;
};

}  // namespace Duskreach::Dungeon
