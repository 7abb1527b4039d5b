#pragma once
// The game's item: a designer definition, and every owned copy of it in an inventory slot (a copy
// carries the quantity and, for gear and soul binders, an instance id of its own).
#include "engine/core/handle.h"
#include "engine/save/json.h"
#include "foundation/shared/rarity.h"
#include "foundation/feedback/stat_to_text_map.h"
#include "items/inventory_item.h"

#include <memory>
#include <string>

namespace Duskreach::Items {

// An item that may or may not stay in the bag outside a run.
class ICarriableItem {
public:
    virtual ~ICarriableItem() = default;
    virtual bool CanBeCarried() const = 0;
};

class InventoryUnit : public InventoryItem, public ICarriableItem {
public:
    static constexpr const char* kCarriableHexColor = "#FFC11F";

    Gear::Rarity itemRarity = Gear::Rarity::Common;
    Foundation::LocalizedStringRef nameKey;
    std::string itemGrade;
    Foundation::LocalizedStringRef descriptionKey;
    bool canBeCarriedInBag = false;
    std::string useSoundEffect;
    // Used, the item plays its own sound (useSoundEffect; silence without one), not the interface's.
    bool useCustomSoundEffect = false;
    int price = 0;

    bool CanBeCarried() const override { return canBeCarriedInBag; }
    bool UseCustomSoundEffect() const { return useCustomSoundEffect; }
    // The description, a blank line and the carry line.
    virtual std::string GetDescription() const;
    // The name as shown: the localized name, then the grade after one space when there is one.
    std::string DisplayName() const;
    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<InventoryUnit>(*this); }
    const char* TypeName() const override { return "InventoryUnit"; }
    void ReadFields(const Engine::Json& data) override;
};

// An item that can be used in a run, with a cooldown.
class ActionItem : public InventoryUnit {
public:
    float cooldown = 0.f;
    int maxQuantity = 99;

    float ActionItemCd() const { return cooldown; }
    int MaxQuantity() const { return maxQuantity; }
    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<ActionItem>(*this); }
    const char* TypeName() const override { return "ActionItem"; }
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Items
