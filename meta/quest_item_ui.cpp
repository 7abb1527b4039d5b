/*
 * Keeps one quest slot in step with its quest. Initialize takes a quest, draws its reward and
 * resets the view; UpdateProgress forwards progress and opens the claim button on completion;
 * ClaimReward grants the reward and locks the slot. The state lives in the shared quest object,
 * and the widgets only mirror it. Widget handles are checked before use, so a slot may lack some
 * of them, and without a quest the methods do nothing or return an empty result.
 */
#include "meta/quest_item_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/utils.h"
#include "items/inventory_unit.h"
#include "items/items.h"

#include <algorithm>

namespace Duskreach::Meta {

using Foundation::Utils;

namespace {
const Engine::Color kRozuvovColour{1.f, 0.8f, 0.25f, 1.f};
}

// The quest object is changed in place. A completion it already carries survives, since
// SetProgress does not clear it, so a fresh start needs a fresh clone.
void QuestItemUI::Initialize(std::shared_ptr<Meta::QuestData> quest) {
    QuestData = std::move(quest);
    if (!QuestData) return;
    // Used by slots whose random is not set; being static, one generator serves them all.
    static Engine::RandomGenerator fallback;
    QuestData->DefineReward(random ? *random : fallback);
    QuestData->SetProgress(0);
    if (QuestData->questTarget <= 0) QuestData->Completed = true;
    if (Engine::Text* t = questDetailsText.get())
        t->SetText(Engine::Format(Utils::LocalizeString(QuestData->questDescription, "Table_Quests"), QuestData->questTarget));
    SetQuestProgressText();
    SetReward();
    // The slot may have shown another quest before, so its marks and button are reset first and
    // then opened again if this quest is already complete.
    if (Engine::Object* mark = questCompleted.get()) mark->SetActive(false);
    if (Engine::Object* blocker = rewardBlocker.get()) blocker->SetActive(false);
    if (Engine::Button* b = claimButton.get()) b->SetInteractable(false);
    // A quest with nothing to do can be claimed at once.
    if (QuestData->Completed) {
        if (Engine::Object* mark = questCompleted.get()) mark->SetActive(true);
        if (Engine::Button* b = claimButton.get()) b->SetInteractable(true);
    }
}

void QuestItemUI::SetQuestProgressText() {
    if (!QuestData) return;
    // Progress may run past the target; only the display is capped, so 130 of 100 shows 100 on
    // both sides.
    const int shown = std::min(QuestData->Progress, QuestData->questTarget);
    if (Engine::Text* t = questProgressText.get())
        t->SetText(Utils::FormatNumber10k(shown, 1) + "/" + Utils::FormatNumber10k(QuestData->questTarget, 1));
}

void QuestItemUI::SetReward() {
    if (!QuestData) return;
    const QuestReward& reward = QuestData->SelectedReward;
    Engine::Text* text = questRewardText.get();
    Engine::Image* icon = questRewardIcon.get();
    switch (reward.rewardType) {
        case Dungeon::RewardType::InventoryItem:
        case Dungeon::RewardType::Soulbinder: {
            const bool binder = reward.rewardType == Dungeon::RewardType::Soulbinder;
            const std::string& id = binder ? reward.soulbinderId : reward.itemId;
            const auto item = Items::Items::TryGetItem(id);
            // Text and icon stay as they were when the item is unknown.
            if (!item) {
                Engine::Log::Error("{}: {}{} not found in the inventory.", object().name(), binder ? "SoulBinder with ID " : "Item with ID ", id);
                return;
            }
            if (text) text->SetText(Engine::Format("{0} x{1}", item->DisplayName(), reward.rewardQuantity));
            if (icon) icon->SetColor(Foundation::GetRarityColor(item->itemRarity));
            break;
        }
        case Dungeon::RewardType::Rozuvov:
            if (text) text->SetText(Engine::Format("+{0} Rozuvov", reward.rewardQuantity));
            if (icon) icon->SetColor(kRozuvovColour);
            break;
        default:
            break;
    }
}

void QuestItemUI::UpdateProgress(int amount) {
    if (!QuestData) return;
    QuestData->UpdateProgress(amount);
    SetQuestProgressText();
    // Everything below runs at each update once the quest is complete, not just at the first one.
    if (!QuestData->Completed) return;
    Engine::Object* mark = questCompleted.get();
    // The active mark records that the notice was given, so this test must come before the mark is
    // switched on. A slot without a mark gives the notice again at each update until the quest is
    // claimed.
    if (!QuestData->Claimed && !(mark && mark->activeSelf()) && onCompletedNotice) onCompletedNotice();
    // Runs before the mark and the button change, so a listener has to ask Completed() rather than
    // look at the widgets.
    if (onCompleted) onCompleted();
    if (mark) mark->SetActive(true);
    if (Engine::Button* b = claimButton.get(); b && !QuestData->Claimed) b->SetInteractable(true);
}

void QuestItemUI::ClaimReward(bool doubleReward) {
    if (!QuestData) return;
    // Nothing is granted twice, and a reward whose item is gone is claimed without a reward.
    if (!QuestData->Completed || QuestData->Claimed) {
        (void)QuestData->ClaimReward(doubleReward);
        return;
    }
    (void)QuestData->ClaimReward(doubleReward);
    // The result above is ignored on purpose: the quest's own method leaves a quest with a missing
    // item unclaimed, and this call closes it.
    SetRewardClaimed(true);
}

void QuestItemUI::SetRewardClaimed(bool claimed) {
    // Passing false changes nothing; a claim cannot be taken back here.
    if (!claimed || !QuestData) return;
    QuestData->RewardClaimed();
    if (Engine::Object* blocker = rewardBlocker.get()) blocker->SetActive(true);
    if (Engine::Button* b = claimButton.get()) b->SetInteractable(false);
}

// Replaces the drawn reward with a given one, so it has to follow Initialize, which draws anew and
// would overwrite it.
void QuestItemUI::LoadReward(const QuestReward& reward) {
    if (!QuestData) return;
    QuestData->LoadReward(reward);
    SetReward();
}

// Builds the claim text from the undoubled quantity: 50 Rozuvov give the localized "Claim"
// followed by "+50 Rozuvov". An unknown item or another reward type gives an empty string.
std::string QuestItemUI::GetQuestRewardDescr() const {
    if (!QuestData) return {};
    const std::string claim = Utils::LocalizeString("Claim", "UI_Strings");
    const QuestReward& reward = QuestData->SelectedReward;
    switch (reward.rewardType) {
        case Dungeon::RewardType::InventoryItem:
        case Dungeon::RewardType::Soulbinder: {
            const bool binder = reward.rewardType == Dungeon::RewardType::Soulbinder;
            const std::string& id = binder ? reward.soulbinderId : reward.itemId;
            const auto item = Items::Items::TryGetItem(id);
            if (!item) {
                Engine::Log::Error("{}: {}{} not found in the inventory.", object().name(), binder ? "SoulBinder with ID " : "Item with ID ", id);
                return {};
            }
            return Engine::Format("{0} {1} x{2}", claim, item->DisplayName(), reward.rewardQuantity);
        }
        case Dungeon::RewardType::Rozuvov:
            return Engine::Format("{0} +{1} Rozuvov", claim, reward.rewardQuantity);
        default:
            return {};
    }
}

}  // namespace Duskreach::Meta
