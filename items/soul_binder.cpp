/*
 * Carries at most one soul-bound affix, either handed in by the caller or drawn from the bonuses
 * of the item's own rarity. BindAffix chooses between the two, and both go through Soulbind, which
 * replaces an affix held before. The description depends on whether an affix is held.
 */
#include "items/soul_binder.h"

#include "engine/assets/designer_field.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/text/localization.h"
#include "foundation/shared/utils.h"
#include "gear/gearing_manager.h"
#include "foundation/resources/resource_lookups.h"

#include <fmt/format.h>

namespace Duskreach::Items {

void SoulBinder::Soulbind(Gear::GearBonusInstance affix) {
    affix.SoulBind();
    affix_ = std::move(affix);
}

const Gear::GearBonusSO* SoulBinder::GetNewAffix() const {
    std::vector<const Gear::GearBonusSO*> suitable;
    for (const Gear::GearBonusSO& bonus : Gear::GearingManager::Instance().allGearBonuses)
        if (bonus.rarity == itemRarity) suitable.push_back(&bonus);
    if (suitable.empty()) return nullptr;
    return Foundation::Utils::GetRandomElement(suitable);
}

void SoulBinder::BindAffix(std::optional<Gear::GearBonusInstance> affix) {
    if (affix) {
        Soulbind(std::move(*affix));
        return;
    }
    const Gear::GearBonusSO* bonus = GetNewAffix();
    // Without a match the method ends early, and an affix held before stays in place.
    if (!bonus) {
        Engine::Log::Warning("No suitable bonuses found");
        return;
    }
    Soulbind(Gear::GearBonusInstance(*bonus));
    // The entries are upgrade counts: drawing a 3 means three IncrementValue calls, and an empty
    // list means none.
    const int upgrades = affixUpgrades.empty() ? 0 : Foundation::Utils::GetRandomElement(affixUpgrades);
    for (int i = 0; i < upgrades; ++i) affix_->IncrementValue();
    affix_->SoulBind();
}

std::shared_ptr<SoulBinder> SoulBinder::Clone() const {
    auto clone = std::make_shared<SoulBinder>(*this);
    // The copy constructor brings the affix along, so it is dropped here and the clone starts
    // unbound.
    clone->affix_.reset();
    return clone;
}

std::string SoulBinder::GetDescription() const {
    std::string text = InventoryUnit::GetDescription() + "\n";
    if (!affix_) return text;
    if (itemRarity == Gear::Rarity::Supreme) return text + affix_->GetDescription();
    // For rarities other than Supreme the stat is named but its value stays hidden behind the
    // question mark.
    return text + fmt::format("{0}: <color=#FFE92B>{1} --- ?</color>", Engine::Localization::GetString("UI_Strings", "BindOnly"),
                              Foundation::GetStatText(affix_->stat, affix_->isPercentageOnUI));
}

void SoulBinder::ReadFields(const Engine::Json& data) {
    InventoryUnit::ReadFields(data);
    extractCost = Engine::DesignerField(data, "extractCost", extractCost);
    soulBindCost = Engine::DesignerField(data, "soulBindCost", soulBindCost);
    bindableLevel = Engine::DesignerField(data, "bindableLevel", bindableLevel);
    affixUpgrades = Engine::DesignerField(data, "affixUpgrades", affixUpgrades);
    soulBinderMaterial = Engine::DesignerField(data, "soulBinderMaterial", soulBinderMaterial);
}

}  // namespace Duskreach::Items
