#pragma once
// A soul binder: carries one gear affix from a piece to another. The held affix lives on the
// owned copy only; the inventories record keeps it by the binder's instance id.
#include "gear/gear_bonus_instance.h"
#include "items/inventory_unit.h"

#include <optional>
#include <vector>

namespace Duskreach::Items {

class SoulBinder : public InventoryUnit {
public:
    int extractCost = 0;
    int soulBindCost = 0;
    // Lowest shown gear level that may take part.
    int bindableLevel = 0;
    std::vector<int> affixUpgrades;
    // The icon's look in a slot while the binder holds a soul-bound affix.
    std::string soulBinderMaterial = "SoulBound";

    int BindableLevel() const { return bindableLevel; }
    int ExtractCost() const { return extractCost; }
    int SoulBindCost() const { return soulBindCost; }
    const std::vector<int>& GetAffixUpgrades() const { return affixUpgrades; }

    bool Soulbinded() const { return affix_ && affix_->soulBinded; }
    const std::optional<Gear::GearBonusInstance>& BindedAffix() const { return affix_; }
    void Soulbind(Gear::GearBonusInstance affix);
    // With an affix, holds it soul-bound; with none, rolls one of the binder's rarity.
    void BindAffix(std::optional<Gear::GearBonusInstance> affix);
    // A random affix template of the binder's rarity, or none.
    const Gear::GearBonusSO* GetNewAffix() const;
    // A new binder of this definition, without an affix.
    std::shared_ptr<SoulBinder> Clone() const;

    std::string GetDescription() const override;
    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<SoulBinder>(*this); }
    const char* TypeName() const override { return "SoulBinder"; }
    void ReadFields(const Engine::Json& data) override;

private:
    std::optional<Gear::GearBonusInstance> affix_;
};

}  // namespace Duskreach::Items
