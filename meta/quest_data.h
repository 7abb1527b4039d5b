#pragma once
// One daily quest: a designer quest (type, target, weight, possible rewards) and, in a slot, its
// progress, completion, claim and the reward drawn for it.
#include "dungeon/reward_type.h"
#include "engine/core/random.h"
#include "engine/save/json.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Meta {

enum class QuestType : int {
    None = 0,
    DefeatEnemies = 1,
    DefeatBosses = 2,
    ClimbFloors = 3,
    BuyItems = 4,
    SellItems = 5,
    CraftItems = 6,
    ReactionTriggered = 7,
    DealDamage = 8,
    DodgeDamage = 9,
    CollectItems = 10,
    Heal = 11,
    PickRewards = 12,
    BasicAttackDamage = 13,
    SkillDamage = 14,
    BlessingDamage = 15,
    ReactionDamage = 16,
    PropsDestroyed = 17,
};
inline constexpr int kQuestTypeCount = 18;

struct QuestReward {
    Dungeon::RewardType rewardType = static_cast<Dungeon::RewardType>(0);
    int rewardQuantity = 0;
    std::string itemId;
    std::string soulbinderId;
    float rewardWeight = 0.f;
};

class QuestData {
public:
    std::string questId;
    std::string questDescription;  // key in Table_Quests
    QuestType questType = QuestType::None;
    int questTarget = 0;
    float questWeight = 0.f;
    std::vector<QuestReward> questRewards;

    int Progress = 0;
    bool Completed = false;
    bool Claimed = false;
    QuestReward SelectedReward;

    // Draws from the quests' own source, so that the daily draw leaves the game's sequences alone.
    void DefineReward(Engine::RandomGenerator& random);
    // Progress keeps growing past the target; completion is kept.
    void UpdateProgress(int amount);
    void SetProgress(int progress);
    // Grants the (doubled) reward once; false when not completed, already claimed or the item is
    // not found. name is the quest asset's name for the log.
    bool ClaimReward(bool doubleReward);
    void LoadReward(const QuestReward& reward) { SelectedReward = reward; }
    void RewardClaimed() { Claimed = true; }
    std::shared_ptr<QuestData> Clone() const;

private:
    void CheckCompleted();
};

// Designer data: "id", "description", "type" (name or number), "target", "weight", "rewards".
void from_json(const Engine::Json& json, QuestReward& reward);
void from_json(const Engine::Json& json, QuestData& quest);

}  // namespace Duskreach::Meta

namespace Duskreach::Engine {
template <>
struct EnumNames<Meta::QuestType> {
    static constexpr std::string_view names[] = {
        "None", "DefeatEnemies", "DefeatBosses", "ClimbFloors", "BuyItems", "SellItems", "CraftItems", "ReactionTriggered",
        "DealDamage", "DodgeDamage", "CollectItems", "Heal", "PickRewards", "BasicAttackDamage", "SkillDamage",
        "BlessingDamage", "ReactionDamage", "PropsDestroyed"};
};
}  // namespace Duskreach::Engine
