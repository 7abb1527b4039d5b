#pragma once
// Breaks the limit of a passive: of an executable one, or of a stat one.
#include "items/inventory_unit.h"

namespace Duskreach::Items {

class PassiveLimitBreak : public InventoryUnit {
public:
    bool isExecutablePassive = false;

    bool Use() override;
    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<PassiveLimitBreak>(*this); }
    const char* TypeName() const override { return "PassiveLimitBreak"; }
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Items
