#pragma once
// The item details panel beside an inventory display: it follows the inventories' select events
// and shows the chosen stack's icon, name, quantity, rarity, warehouse count and description.
// Gear is left to the gear tooltip unless displayGear is set.
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "ui/item_slot_ui.h"

#include <string>

namespace Duskreach::UI {

class ItemTooltip : public Engine::Component {
public:
    static constexpr float kFadeSeconds = 0.2f;

    Engine::Handle<ItemSlotUI> slot;  // the icon and the rarity frame
    Engine::ObjectHandle sparkles;
    Engine::Handle<Engine::Text> itemName;
    Engine::Handle<Engine::Text> itemDescription;
    Engine::Handle<Engine::Text> itemRarity;
    Engine::Handle<Engine::Text> itemQuantity;
    Engine::Handle<Engine::Text> warehouseQty;
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    bool hideOnStart = true;
    bool hideOnEmptySlot = true;
    bool displayGear = false;

    void DisplayItemDetails(const Items::InventoryItem* item, float initialDelay);
    void ShowTooltip();
    void HideTooltip();
    bool hidden() const { return hidden_; }
    const std::string& selectedItemId() const { return selectedItemId_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    static Engine::Routine AfterDelay(Engine::Handle<ItemTooltip> self, float delay, std::shared_ptr<Items::InventoryItem> item);
    void Fill(const Items::InventoryItem& item);
    void ClearFields();

    std::string selectedItemId_;
    bool hidden_ = true;
    Engine::Connections listening_;
    Engine::RoutineHandle fade_;
    Engine::RoutineHandle delay_;
};

// A 380 x 600 panel under parent centred at `at`, hidden until a stack is selected.
ItemTooltip& BuildItemTooltip(Engine::Object& parent, Engine::Vec2 at);

}  // namespace Duskreach::UI
