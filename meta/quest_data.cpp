/*
 * Holds the rules of a daily quest and reads its designer data from JSON. A quest is read once and
 * cloned for use; the clone gets a reward through DefineReward, gathers progress until the target
 * completes it, and hands the reward out through ClaimReward. Completed and Claimed are only ever
 * set here, not cleared, so a fresh start needs a new clone.
 */
#include "meta/quest_data.h"

#include "engine/core/log.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/w_random_selector.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/soul_binder.h"

#include <limits>
#include <stdexcept>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

void QuestData::DefineReward(Engine::RandomGenerator& random) {
    Foundation::WRandomSelector<int> selector;
    // The selector holds indexes into questRewards, not the rewards. A negative weight counts as
    // 0, so it cannot shrink the total the draw ranges over; weights 1, -2 and 3 count as 1, 0 and
    // 3.
    for (std::size_t i = 0; i < questRewards.size(); ++i) selector.AddItem(static_cast<int>(i), std::max(questRewards[i].rewardWeight, 0.f));
    // Returns before the draw, so a quest without rewards takes no number from the random source.
    if (questRewards.empty()) {
        SelectedReward = {};
        return;
    }
    SelectedReward = questRewards[static_cast<std::size_t>(selector.ItemAt(random.Range(0.f, selector.totalWeight)))];
}

void QuestData::CheckCompleted() {
    // A later, lower progress does not undo completion, and a target of 0 is met by a progress of
    // 0.
    if (Progress >= questTarget) Completed = true;
}

void QuestData::UpdateProgress(int amount) {
    // A negative amount counts as 0. The sum is formed in long long and capped, so 2147483600 plus
    // 100 becomes 2147483647 rather than a negative progress.
    const long long sum = static_cast<long long>(Progress) + std::max(amount, 0);
    Progress = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
    CheckCompleted();
}

void QuestData::SetProgress(int progress) {
    Progress = progress;
    CheckCompleted();
}

// Claimed is set only at the end: when the item lookup fails the method returns false with the
// quest still unclaimed, and nothing has been granted.
bool QuestData::ClaimReward(bool doubleReward) {
    if (!Completed) {
        Engine::Log::Info("Quest not completed yet!");
        return false;
    }
    if (Claimed) {
        Engine::Log::Info("Reward already claimed!");
        return false;
    }
    // Doubled in long long and then capped to the int range; a quantity of 3 gives 6 when doubled.
    const long long doubled = static_cast<long long>(SelectedReward.rewardQuantity) * (doubleReward ? 2 : 1);
    const int quantity = static_cast<int>(std::min<long long>(doubled, std::numeric_limits<int>::max()));
    switch (SelectedReward.rewardType) {
        case Dungeon::RewardType::InventoryItem: {
            const auto item = Items::Items::TryGetItem(SelectedReward.itemId);
            if (!item) {
                Engine::Log::Error("{}: Item with ID {} not found in the inventory.", questId, SelectedReward.itemId);
                return false;
            }
            Items::InventoriesManager::Instance().AddItem(*item, quantity);
            break;
        }
        case Dungeon::RewardType::Soulbinder: {
            const auto item = Items::Items::TryGetItem(SelectedReward.soulbinderId);
            // The cast yields null both for an unknown id and for an item that is no SoulBinder,
            // so one check covers both.
            const auto* binder = dynamic_cast<const Items::SoulBinder*>(item.get());
            if (!binder) {
                Engine::Log::Error("{}: SoulBinder with ID {} not found in the inventory.", questId, SelectedReward.soulbinderId);
                return false;
            }
            // The looked-up item is const and serves as a template; the new instance id and the
            // affix go onto a copy of it.
            std::shared_ptr<Items::SoulBinder> copy = binder->Clone();
            copy->AssignNewInstanceId();
            copy->BindAffix(std::nullopt);
            Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
            // Registered after the id and the affix are settled, since both are passed on here.
            inventories.AddSoulbinder(copy->InstanceID, copy->BindedAffix());
            inventories.AddItem(*copy, quantity);
            break;
        }
        case Dungeon::RewardType::Rozuvov:
            GameStaticEvents::InvokeRozuvovGainedEvent(quantity);
            break;
        default:
            break;
    }
    Claimed = true;
    return true;
}

// Copies only the designer part. Progress, the two flags and SelectedReward keep their defaults,
// so the copy starts as an untouched quest.
std::shared_ptr<QuestData> QuestData::Clone() const {
    auto copy = std::make_shared<QuestData>();
    copy->questId = questId;
    copy->questDescription = questDescription;
    copy->questType = questType;
    copy->questTarget = questTarget;
    copy->questWeight = questWeight;
    copy->questRewards = questRewards;
    return copy;
}

void from_json(const Engine::Json& json, QuestReward& reward) {
    Engine::JsonDetail::ExpectObject(json);
    const int kind = json.value("rewardType", 0);
    // Checked before the cast to the enumeration; a missing kind reads as 0 and passes.
    if (kind < 0 || kind > 7) throw std::runtime_error("reward kind out of range");
    reward.rewardType = static_cast<Dungeon::RewardType>(kind);
    reward.rewardQuantity = json.value("rewardQuantity", 0);
    reward.itemId = json.value("itemId", std::string());
    reward.soulbinderId = json.value("soulbinderId", std::string());
    // A reward without a weight gets 1 and so takes part in the draw, unlike the struct's own
    // default of 0.
    reward.rewardWeight = json.value("rewardWeight", 1.f);
}

void from_json(const Engine::Json& json, QuestData& quest) {
    Engine::JsonDetail::ExpectObject(json);
    quest.questId = json.at("id").get<std::string>();
    // The id has to be present, and one made only of blanks is refused as well.
    if (quest.questId.find_first_not_of(" \t\r\n") == std::string::npos) throw std::runtime_error("quest without id");
    quest.questDescription = json.value("description", quest.questId);
    const Engine::Json& type = json.at("type");
    std::optional<QuestType> parsed = type.is_string() ? Engine::ParseEnumName<QuestType>(type.get<std::string>())
                                                       : std::optional<QuestType>(static_cast<QuestType>(type.get<int>()));
    // Covers names and numbers alike: 1 to 17 pass, while 0 (None), 18 and an unknown name throw.
    // A new quest type therefore needs kQuestTypeCount and the name table extended too.
    if (!parsed || static_cast<int>(*parsed) <= 0 || static_cast<int>(*parsed) >= kQuestTypeCount)
        throw std::runtime_error("quest " + quest.questId + " has an unknown type");
    quest.questType = *parsed;
    // A missing target reads as 0, which makes the quest complete as soon as its progress is set.
    quest.questTarget = json.value("target", 0);
    quest.questWeight = json.value("weight", 1.f);
    quest.questRewards = json.value("rewards", std::vector<QuestReward>());
}

}  // namespace Duskreach::Meta
