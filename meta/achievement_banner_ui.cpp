/*
 * Draws one achievement's current stage from the manager's live data. SetUpBanner is the single
 * way in: it looks the achievement up, picks the stage to show and passes both to the text, bar,
 * icon and reward steps, then switches the banner's object on or off. Enabling the banner and
 * claiming a reward both lead back to it. Stage numbers count from 1 here while the stage list
 * counts from 0, hence the subtractions.
 */
#include "meta/meta_sound.h"
#include "meta/achievement_banner_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "engine/text/localization.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/utils.h"
#include "items/equipable_gear.h"
#include "items/inventory_unit.h"
#include "items/items.h"
#include "meta/achievement_manager.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Meta {

using Foundation::Utils;

namespace {
const Engine::Color kRozuvovColour{1.f, 0.8f, 0.25f, 1.f};
}

// Must run while the texts still have their designed sizes, because AdjustFontSize scales from
// these values. A size left at 0 means that text is not resized.
void AchievementBannerUI::KeepDesignedSizes() {
    if (const Engine::Text* t = title.get()) _titleSize = t->fontSize();
    if (const Engine::Text* d = description.get()) _descriptionSize = d->fontSize();
}

void AchievementBannerUI::OnEnable() {
    // Setting up may switch the banner's own object off and on again.
    if (!settingUp_) SetUpBanner();
}

void AchievementBannerUI::SetUpBanner() {
    AchievementManager* manager = AchievementManager::TryInstance();
    _achievement = manager ? manager->GetAchievement(type) : nullptr;
    // GetClaimableStage is dereferenced below, so an achievement without stages has to leave here.
    if (!_achievement || _achievement->stages.empty()) return;
    const int n = _achievement->ClaimableStage();
    AchievementStage& shownStage = *_achievement->GetClaimableStage();
    _achievement->CheckAllClaimed();
    const bool hidden = _achievement->hiddenAchievement && !shownStage.unlocked;
    DisplayAchievement(n, shownStage, hidden);
    SetProgressBar(*_achievement, n, shownStage);
    // n - 1 is the number of stages before the one shown, which is how many icons are lit.
    UpdateAchievementStages(n - 1, _achievement->NumStages());
    SetClaimableReward(shownStage);
    shown_ = !hidden;
    // The flag is up only around SetActive, because the OnEnable it can cause would otherwise
    // start a second set-up inside this one.
    settingUp_ = true;
    object().SetActive(shown_);
    settingUp_ = false;
}

void AchievementBannerUI::ClaimReward() {
    if (!_achievement) return;
    _achievement->ClaimReward(_achievement->ClaimableStage() - 1);
    PlayMetaSound(object(), claimRewardSound);
    // The banner is rebuilt before onClaimed, so a screen that reads shown() in its callback gets
    // the new value.
    SetUpBanner();
    if (onClaimed) onClaimed();
}

void AchievementBannerUI::DisplayAchievement(int stage, const AchievementStage& shownStage, bool hidden) {
    // A stage past the end of the list takes the last colour: with 3 colours, stage 5 gives index
    // 2 and stage 1 gives index 0.
    if (Engine::Image* b = banner.get(); b && !bannerBackgrounds.empty())
        b->SetColor(bannerBackgrounds[static_cast<std::size_t>(std::clamp(stage - 1, 0, static_cast<int>(bannerBackgrounds.size()) - 1))]);
    if (Engine::Text* t = title.get())
        t->SetText(hidden ? "?" : Utils::LocalizeString(_achievement->titleKey, "Achievement_Strings") + " " + shownStage.stageSymbol);
    if (Engine::Text* d = description.get())
        d->SetText(hidden ? "?"
                          : Engine::Format(Utils::LocalizeString(_achievement->descriptionKey, "Achievement_Strings"),
                                           shownStage.targetProgress));
    if (Engine::Text* c = currentProgress.get()) c->SetText(std::to_string(_achievement->currentProgress));
    if (Engine::Text* t = targetProgress.get()) t->SetText(std::to_string(shownStage.targetProgress));
    AdjustFontSize();
}

// Scaling starts from the designed size each time, so repeated set-ups do not shrink the text
// further and leaving Russian restores it. A designed 30 becomes 22.5 in Russian and is cut to 22.
void AchievementBannerUI::AdjustFontSize() {
    const bool russian = Engine::Localization::SelectedLocale().code == "ru";
    const float scale = russian ? kRussianFontScale : 1.f;
    if (Engine::Text* t = title.get(); t && _titleSize > 0.f) t->SetFontSize(std::trunc(_titleSize * scale));
    if (Engine::Text* d = description.get(); d && _descriptionSize > 0.f) d->SetFontSize(std::trunc(_descriptionSize * scale));
}

void AchievementBannerUI::SetProgressBar(const AchievementSO& achievement, int stage, const AchievementStage& shownStage) {
    Engine::Image* bar = progressBar.get();
    if (!bar) return;
    // A number past the last stage means no stage is left to fill, so the bar stays full.
    if (stage > achievement.NumStages()) {
        bar->SetFillAmount(1.f);
        return;
    }
    // The bar measures progress inside the stage, from the previous target to this one. With
    // targets 10 and 50, stage 2 and progress 20, base is 10, span is 40 and the fill is 0.25.
    const int base = stage <= 1 ? 0 : achievement.stages[static_cast<std::size_t>(stage - 2)].targetProgress;
    const float span = static_cast<float>(shownStage.targetProgress - base);
    // A stage whose target equals the one before it is full as soon as it is reached.
    const float fill = span > 0.f ? static_cast<float>(achievement.currentProgress - base) / span
                                  : (achievement.currentProgress >= shownStage.targetProgress ? 1.f : 0.f);
    bar->SetFillAmount(std::clamp(fill, 0.f, 1.f));
}

// Here stage is a count of lit icons, not a stage number: 2 lights icons 0 and 1. AllClaimed
// lights the rest, and icons beyond the achievement's own stages are hidden.
void AchievementBannerUI::UpdateAchievementStages(int stage, int numStages) {
    const bool allClaimed = _achievement && _achievement->AllClaimed;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        Engine::Image* icon = stages[i].get();
        if (!icon) continue;
        const int index = static_cast<int>(i);
        icon->object().SetActive(index < numStages);
        icon->SetColor(index < stage || allClaimed ? unlockedIcon : lockedIcon);
    }
}

void AchievementBannerUI::SetClaimableReward(const AchievementStage& shownStage) {
    Engine::Button* claim = claimButton.get();
    Engine::Image* view = rewardUI.get();
    auto activate = [&](bool on) {
        if (view) view->object().SetActive(on);
        if (claim) claim->object().SetActive(on);
    };
    // Both are switched on first because an earlier set-up may have hidden them. The missing and
    // None cases below hide them again.
    activate(true);
    if (claim) claim->SetInteractable(shownStage.Claimable());
    if (Engine::Object* overlay = rewardOverlay.get()) overlay->SetActive(!shownStage.Claimable());
    const AchievementReward& reward = shownStage.reward;
    // The caption gets a count only above one: quantity 5 adds " x5", quantity 1 adds nothing.
    auto showItem = [&](const Items::InventoryUnit& item, int quantity) {
        if (view) view->SetColor(Foundation::GetRarityColor(item.itemRarity));
        if (Engine::Text* t = rewardText.get()) t->SetText(item.DisplayName() + (quantity > 1 ? " x" + std::to_string(quantity) : std::string()));
    };
    auto missing = [&](const char* what, const std::string& id) {
        Engine::Log::Warning("{}{} not found.", what, id);
        activate(false);
    };
    using Kind = AchievementReward::RewardType;
    switch (reward.rewardType) {
        case Kind::Rozuvov:
            if (view) view->SetColor(kRozuvovColour);
            if (Engine::Text* t = rewardText.get()) t->SetText(std::to_string(reward.rozuvovAmount) + " Rozuvov");
            break;
        case Kind::Item:
        case Kind::Blueprint: {
            const auto item = Items::Items::TryGetItem(reward.itemId);
            // missing returns nothing, so this both reports the id and leaves the method with the
            // reward view and button hidden.
            if (!item) return missing(reward.rewardType == Kind::Item ? "Item with ID " : "Blueprint item with ID ", reward.itemId);
            showItem(*item, reward.rewardType == Kind::Item ? reward.quantity : 1);
            break;
        }
        case Kind::SoulBinder: {
            const auto item = Items::Items::TryGetItem(reward.soulbinderId);
            if (!item) return missing("SoulBinder with ID ", reward.soulbinderId);
            showItem(*item, 1);
            break;
        }
        case Kind::Gear: {
            const auto gear = Items::Items::TryGetGear(reward.gearId);
            if (!gear) return missing("Gear with ID ", reward.gearId);
            showItem(*gear, 1);
            break;
        }
        case Kind::None:
            activate(false);
            break;
    }
}

}  // namespace Duskreach::Meta
