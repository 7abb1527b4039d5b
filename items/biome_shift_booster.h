#pragma once
// Raises the chance that the next floor shifts biome.
#include "items/inventory_unit.h"

#include <functional>

namespace Duskreach::Items {

class BiomeShiftBooster : public InventoryUnit {
public:
    // Percent.
    float chanceIncrease = 0.f;
    // Where the chance goes: set by the run scene to its biome keeper; none outside a run.
    static inline std::function<void(float)> shiftChanceTarget;

    bool Use() override;
    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<BiomeShiftBooster>(*this); }
    const char* TypeName() const override { return "BiomeShiftBooster"; }
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Items
