#pragma once
// A gear definition. Owned pieces are clones with an instance id of their own, registered with
// the gear manager.
#include "foundation/shared/stats.h"
#include "items/inventory_unit.h"

#include <vector>

namespace Duskreach::Items {

// A stat with its value per level.
struct GearStatProgression {
    Combat::Stats stat{};
    std::vector<float> progressionLevels;
    bool isPercentage = false;
    bool isPercentageOnUI = false;

    static GearStatProgression Create(Combat::Stats stat, std::vector<float> levels, bool isPercentage,
                                      bool isPercentageOnUI) {
        return {stat, std::move(levels), isPercentage, isPercentageOnUI};
    }
};
DUSKREACH_RECORD(GearStatProgression, stat, progressionLevels, isPercentage, isPercentageOnUI)

class EquipableGear : public InventoryUnit {
public:
    int gearSet = 0;  // no set
    // The icon's look in a slot; empty for the plain look.
    std::string spriteMaterial;
    // Cumulative experience per level.
    std::vector<float> gearLevels;
    bool randomizePrimaryStat = false;
    std::vector<GearStatProgression> primaryStatSelection;
    GearStatProgression primaryStatProgression;
    bool randomizeSecondaryStat = false;
    std::vector<GearStatProgression> secondaryStatSelection;
    GearStatProgression secondaryStatProgression;
    std::vector<ItemClasses> allowedGear{ItemClasses::Weapon, ItemClasses::Armor,    ItemClasses::Circlet, ItemClasses::Belt,
                                         ItemClasses::Necklace, ItemClasses::Ring, ItemClasses::Bracer};

    bool IsEquipableClass() const;
    // A new piece of this definition; the caller gives it its instance id.
    std::shared_ptr<EquipableGear> Clone() const { return std::make_shared<EquipableGear>(*this); }
    Combat::Stats PrimaryStat() const { return primaryStatProgression.stat; }
    Combat::Stats SecondaryStat() const { return secondaryStatProgression.stat; }
    // Zero-based level index inside the table.
    float PrimaryStatValue(int level) const;
    float SecondaryStatValue(int level) const;

    bool IsGear() const override { return true; }
    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<EquipableGear>(*this); }
    const char* TypeName() const override { return "EquipableGear"; }
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Items
