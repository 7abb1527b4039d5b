#pragma once
// One achievement: a progress count and its stages, each unlocked when the progress reaches its
// target and claimed for its reward on the achievements screen. The manager keeps runtime copies
// (Copy) of the designer achievements; only the copies change.
#include "engine/save/json.h"
#include "foundation/shared/achievement_type.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Meta {

struct AchievementReward {
    enum class RewardType : int { None = 0, Rozuvov = 1, Item = 3, SoulBinder = 4, Gear = 5, Blueprint = 6 };

    RewardType rewardType = RewardType::None;
    int rozuvovAmount = 0;
    std::string itemId;
    int quantity = 0;
    std::string soulbinderId;
    std::string gearId;

    RewardType GetRewardType() const { return rewardType; }
    // Grants the reward and shows its message; false for None and for an item that is not found.
    bool GetReward() const;
};

class AchievementStage {
public:
    std::string stageSymbol;
    int targetProgress = 0;
    bool unlocked = false;
    bool claimed = false;
    AchievementReward reward;

    // Each change of state is saved at once ("SaveAchievements").
    void Unlock();
    void Claim();
    bool Claimable() const { return unlocked && !claimed; }
};

class AchievementSO {
public:
    AchievementType achievementType = AchievementType::None;
    bool hiddenAchievement = false;
    std::string titleKey;
    std::string descriptionKey;
    std::vector<AchievementStage> stages;
    bool AllUnlocked = false;
    bool AllClaimed = false;
    int currentProgress = 0;

    // Saturates at the largest count; a negative amount is ignored.
    void AddProgress(int amount);
    void SetProgress(int progress);
    // Unlocks every stage the progress reaches, in order, announcing each.
    void CheckProgress();
    void ClaimReward(int stage);
    int NumStages() const { return static_cast<int>(stages.size()); }
    int GetCurrentProgress() const { return currentProgress; }
    // 1-based: the first unlocked, unclaimed stage; else the one after the last unlocked one;
    // else the last.
    int ClaimableStage() const;
    AchievementStage* GetClaimableStage();
    AchievementStage* GetCurrentStage();
    int CurrentStage() const;
    std::shared_ptr<AchievementSO> Copy() const;
    void CheckAllUnlocked();
    void CheckAllClaimed();
};

// Designer data: a stage reads "symbol", "target" and "reward"; an achievement "type" (its name),
// "hidden", "titleKey", "descriptionKey" and "stages".
void from_json(const Engine::Json& json, AchievementReward& reward);
void from_json(const Engine::Json& json, AchievementStage& stage);
void from_json(const Engine::Json& json, AchievementSO& achievement);

}  // namespace Duskreach::Meta
