#pragma once
// A refining catalyst: gear experience for Rozuvov.
#include "items/inventory_unit.h"

namespace Duskreach::Items {

class GearCatalyst : public InventoryUnit {
public:
    // Rozuvov per catalyst, and gear experience per catalyst.
    int refineCost = 0;
    int refineAmount = 0;

    int RefineCost() const { return refineCost; }
    int RefineAmount() const { return refineAmount; }

    std::string GetDescription() const override;
    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<GearCatalyst>(*this); }
    const char* TypeName() const override { return "GearCatalyst"; }
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Items
