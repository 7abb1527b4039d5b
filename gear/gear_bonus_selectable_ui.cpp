/*
 * Fills the text widgets of one affix line and turns a pick of that line into an event.
 * SetGearBonus stores the index and marks the line as filled, SetDefault blanks it, and Select
 * reports the stored index only while the line is filled.
 */
#include "gear/gear_bonus_selectable_ui.h"

#include "engine/canvas/text.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "gear/gear_bonus_instance.h"

namespace Duskreach::Gear {

void GearBonusSelectableUI::SetGearBonus(int gearBonusIndex, const GearBonusInstance* bonus, bool bindOnly) {
    if (!bonus) {
        SetDefault();
        return;
    }
    index_ = gearBonusIndex;
    holds_ = true;
    const std::string hex = bonus->soulBinded ? kSoulBindedHex : kDefaultHex;
    if (Engine::Text* t = bonusStat.get())
        t->SetText("<color=" + hex + ">" + Foundation::GetStatText(bonus->stat, bonus->isPercentageOnUI) + "</color>");
    // With bindOnly the value reads "+?" and stays outside the colour tags, while the stat name
    // above keeps its colour.
    if (Engine::Text* t = bonusValue.get())
        t->SetText(bindOnly ? std::string("+?")
                            : "<color=" + hex + ">" + Foundation::Utils::FormatStatValue(bonus->currentValue, bonus->isPercentageOnUI) +
                                  "</color>");
    if (Engine::Text* t = upgradeTimes.get())
        t->SetText(Foundation::Utils::LocalizeString("UpgradedTimes", "UI_Strings") +
                   (bindOnly ? std::string(" ?") : Engine::Format(" {0:N0}", bonus->upgradeTimes)));
}

void GearBonusSelectableUI::SetDefault() {
    // index_ keeps its old number here; holds_ is what stops Select from sending it.
    holds_ = false;
    for (const auto* text : {&bonusStat, &bonusValue, &upgradeTimes})
        if (Engine::Text* t = text->get()) t->SetText({});
}

void GearBonusSelectableUI::Select() {
    if (selectable && holds_) Foundation::GameStaticEvents::InvokeGearBonusSelectedEvent(index_);
}

}  // namespace Duskreach::Gear
