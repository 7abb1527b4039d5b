#pragma once
// Infuses the character's attacks with an element for a while.
#include "combat/element_type.h"
#include "items/inventory_unit.h"

namespace Duskreach::Items {

class ElementInfuse : public ActionItem {
public:
    Combat::ElementType elementToInfuse = Combat::ElementType::None;
    float infuseDuration = 0.f;

    bool Use() override;
    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<ElementInfuse>(*this); }
    const char* TypeName() const override { return "ElementInfuse"; }
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Items
