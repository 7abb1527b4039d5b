/*
 * Turns designer JSON into achievements and moves them through their states: progress goes in,
 * CheckProgress unlocks the stages whose targets it reaches, and a later claim grants a stage's
 * reward. Unlock and Claim set their flag before raising the SaveAchievements event, so a listener
 * that saves at once sees the new state. Stage numbering is mixed: ClaimReward and the unlock
 * event use 0-based indexes, while ClaimableStage and CurrentStage return 1-based numbers.
 */
#include "meta/achievement_so.h"

#include "foundation/shared/game_static_events.h"
#include "meta/achievement_names.h"

#include <limits>
#include <stdexcept>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

void AchievementStage::Unlock() {
    // A stage already unlocked returns before the event, so repeated calls cause no further saves.
    if (unlocked) return;
    unlocked = true;
    GameStaticEvents::InvokeGameEvent("SaveAchievements");
}

void AchievementStage::Claim() {
    if (!Claimable()) return;
    (void)reward.GetReward();
    // Claimed even when the reward could not be granted, so a broken reward cannot be farmed.
    claimed = true;
    GameStaticEvents::InvokeGameEvent("SaveAchievements");
}

void AchievementSO::AddProgress(int amount) {
    if (amount < 0) return;
    // Added in 64 bits, where two ints cannot overflow: 2147483640 + 100 gives 2147483740, which
    // the next line cuts to 2147483647.
    const long long sum = static_cast<long long>(currentProgress) + amount;
    currentProgress = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
    CheckProgress();
}

// Takes the value as given, lower or negative included. Lowering it does not lock a stage again,
// because CheckProgress only unlocks.
void AchievementSO::SetProgress(int progress) {
    currentProgress = progress;
    CheckProgress();
}

void AchievementSO::CheckProgress() {
    for (std::size_t i = 0; i < stages.size(); ++i) {
        AchievementStage& stage = stages[i];
        // Skips rather than stops, so stages unlocked earlier do not block later ones. With
        // targets 10, 50 and 100 and progress going from 5 to 60, one call unlocks indexes 0 and
        // 1.
        if (currentProgress < stage.targetProgress || stage.unlocked) continue;
        stage.Unlock();
        // Done before the event, so a listener to the last unlock already finds AllUnlocked true.
        CheckAllUnlocked();
        GameStaticEvents::InvokeAchievementUnlockedEvent(this, &stage, static_cast<int>(i));
    }
}

void AchievementSO::ClaimReward(int stage) {
    if (stage < 0 || stage >= NumStages()) return;
    stages[static_cast<std::size_t>(stage)].Claim();
}

int AchievementSO::ClaimableStage() const {
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].Claimable()) return static_cast<int>(i) + 1;
    // Nothing waits to be claimed from here on. With three stages, two of them unlocked and
    // claimed, lastUnlocked is 1 and the result is 3; with all three claimed it is 3 again.
    int lastUnlocked = -1;
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].unlocked) lastUnlocked = static_cast<int>(i);
    if (lastUnlocked + 1 < NumStages()) return lastUnlocked + 2;
    // Without stages this gives 1, so GetClaimableStage has to test for an empty list before it
    // indexes.
    return std::max(NumStages(), 1);
}

AchievementStage* AchievementSO::GetClaimableStage() {
    if (stages.empty()) return nullptr;
    return &stages[static_cast<std::size_t>(std::min(ClaimableStage(), NumStages()) - 1)];
}

AchievementStage* AchievementSO::GetCurrentStage() {
    if (stages.empty()) return nullptr;
    for (AchievementStage& stage : stages)
        if (!stage.unlocked) return &stage;
    return &stages.back();
}

int AchievementSO::CurrentStage() const {
    // Goes by targets, not by the unlocked flags as GetCurrentStage does. Progress 10 with targets
    // 10 and 50 gives 2; no stages give 0.
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].targetProgress > currentProgress) return static_cast<int>(i) + 1;
    return NumStages();
}

std::shared_ptr<AchievementSO> AchievementSO::Copy() const {
    auto copy = std::make_shared<AchievementSO>();
    copy->achievementType = achievementType;
    copy->hiddenAchievement = hiddenAchievement;
    copy->titleKey = titleKey;
    copy->descriptionKey = descriptionKey;
    for (const AchievementStage& stage : stages) {
        // Starts from defaults and takes only designer fields, so the copy begins locked,
        // unclaimed and at zero progress.
        AchievementStage fresh;
        fresh.stageSymbol = stage.stageSymbol;
        fresh.targetProgress = stage.targetProgress;
        fresh.reward = stage.reward;
        copy->stages.push_back(std::move(fresh));
    }
    return copy;
}

void AchievementSO::CheckAllUnlocked() {
    AllUnlocked = true;
    for (const AchievementStage& stage : stages) AllUnlocked = AllUnlocked && stage.unlocked;
}

void AchievementSO::CheckAllClaimed() {
    AllClaimed = true;
    for (const AchievementStage& stage : stages) AllClaimed = AllClaimed && stage.claimed;
}

void from_json(const Engine::Json& json, AchievementReward& reward) {
    Engine::JsonDetail::ExpectObject(json);
    const int kind = json.value("rewardType", 0);
    // The enum has no member with value 2, so this keeps the cast below to named kinds.
    if (kind < 0 || kind > 6 || kind == 2) throw std::runtime_error("reward kind out of range");
    reward.rewardType = static_cast<AchievementReward::RewardType>(kind);
    reward.rozuvovAmount = json.value("rozuvovAmount", 0);
    reward.itemId = json.value("itemId", std::string());
    reward.quantity = json.value("quantity", 0);
    reward.soulbinderId = json.value("soulbinderId", std::string());
    reward.gearId = json.value("gearId", std::string());
}

void from_json(const Engine::Json& json, AchievementStage& stage) {
    Engine::JsonDetail::ExpectObject(json);
    stage.stageSymbol = json.value("symbol", std::string());
    stage.targetProgress = json.at("target").get<int>();
    if (const auto reward = json.find("reward"); reward != json.end()) stage.reward = reward->get<AchievementReward>();
}

void from_json(const Engine::Json& json, AchievementSO& achievement) {
    Engine::JsonDetail::ExpectObject(json);
    const std::string name = json.at("type").get<std::string>();
    const std::optional<AchievementType> type = ParseAchievementName(name);
    if (!type || *type == AchievementType::None) throw std::runtime_error("unknown achievement type " + name);
    achievement.achievementType = *type;
    achievement.hiddenAchievement = json.value("hidden", false);
    achievement.titleKey = json.value("titleKey", name + "_Title");
    achievement.descriptionKey = json.value("descriptionKey", name + "_Descr");
    achievement.stages = json.at("stages").get<std::vector<AchievementStage>>();
    // Equal neighbours pass, while 10, 50, 40 throws. CurrentStage needs this order for its first
    // target above the progress to be the nearest one.
    for (std::size_t i = 1; i < achievement.stages.size(); ++i)
        if (achievement.stages[i].targetProgress < achievement.stages[i - 1].targetProgress)
            throw std::runtime_error("stages of " + name + " are not in order of target");
}

}  // namespace Duskreach::Meta
