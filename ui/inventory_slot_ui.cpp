/*
 * Draws one slot's borders, icon material and wish-list mark from the item that slotItem reports.
 * Inventory events and the grid call OnSlotChanged(), which replaces any waiting refresh with a
 * new one, so a burst of changes within a frame ends in one Refresh(). Refresh() reads the slot
 * afresh and uses the event's item only when the slot gives no unit. AddSlotLook() builds the
 * widgets but leaves slotItem unset; until the owner sets it, the slot counts as empty.
 */
#include "ui/inventory_slot_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/material.h"
#include "foundation/resources/game_resources.h"
#include "foundation/resources/resource_lookups.h"
#include "items/crafting_recipes_holder.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/inventory_unit.h"
#include "items/soul_binder.h"

#include <memory>
#include <optional>

namespace Duskreach::UI {

namespace {

// A named icon look: a brighter, tinted icon, as the game has no shaders.
std::shared_ptr<Engine::Material> LookOf(const std::string& name) {
    // Null means the plain look, so Refresh() can pass the result straight to the image.
    if (name.empty()) return nullptr;
    auto material = std::make_shared<Engine::Material>(name);
    material->SetFloat("_GlowGlobal", 1.6f);
    return material;
}

}  // namespace

// The inventory name of both events is ignored, as the slot knows its item only through slotItem.
// The call at the end catches up on changes missed while disabled, when a waiting refresh is
// killed.
void InventorySlotUI::OnEnable() {
    Keep(Items::InventoryEvents::OnContentChanged.Subscribe([this](const std::string&) { OnSlotChanged(nullptr); }));
    Keep(Items::InventoryEvents::OnLoaded.Subscribe([this](const std::string&) { OnSlotChanged(nullptr); }));
    OnSlotChanged(nullptr);
}

void InventorySlotUI::OnSlotChanged(const Items::InventoryItem* eventItem) {
    // The event's item may be gone a frame later: it is held by its copy.
    std::shared_ptr<Items::InventoryItem> held = eventItem ? eventItem->Copy() : nullptr;
    // The last call wins, its item included: a call with an item followed in the same frame by one
    // with null refreshes without the item.
    pending_.Kill();
    // The lambda captures nothing and takes the handle and the copy as parameters. A coroutine
    // keeps its parameters in its own frame, whereas captures would live in the lambda object, a
    // temporary that is gone when the wait ends.
    pending_ = Engine::Routines::Start(*this, [](Engine::Handle<InventorySlotUI> self, std::shared_ptr<Items::InventoryItem> item) -> Engine::Routine {
        co_await Engine::WaitFrames(1);
        if (self) self->Refresh(item.get());
    }(Engine::Handle<InventorySlotUI>(this), std::move(held)), {.killOnDisable = true});
}

std::string InventorySlotUI::IconMaterial(const Items::InventoryUnit& unit) {
    if (const auto* binder = dynamic_cast<const Items::SoulBinder*>(&unit)) {
        std::optional<Gear::GearBonusInstance> affix;
        const Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
        // Only the found or not found answer counts; the affix itself is not used. A binder
        // returns here either way and never reaches the tests below.
        return inventories && inventories->SearchSoulbindedAffix(unit.InstanceID, affix) ? binder->soulBinderMaterial : std::string();
    }
    // Gear that names no material falls through to the blueprint test.
    if (const auto* gear = dynamic_cast<const Items::EquipableGear*>(&unit); gear && !gear->spriteMaterial.empty())
        return gear->spriteMaterial;
    if (unit.itemClass == Items::ItemClasses::Blueprint) return Foundation::GameResources::Instance().blueprintMaterial;
    return {};
}

void InventorySlotUI::Refresh(const Items::InventoryItem* eventItem) {
    const Items::InventoryItem* inSlot = slotItem ? slotItem() : nullptr;
    const auto* unit = dynamic_cast<const Items::InventoryUnit*>(inSlot);
    if (!unit) unit = dynamic_cast<const Items::InventoryUnit*>(eventItem);
    // No unit from either source: everything the previous item left behind is reset, or its rarity
    // colour and mark would stay on the emptied slot.
    if (!unit) {
        for (const auto& border : borders)
            if (Engine::Image* b = border.get()) b->SetColor(defaultColor);
        if (Engine::Object* mark = wishlisted.get()) mark->SetActive(false);
        if (Engine::Image* i = icon.get()) i->SetMaterial(nullptr);
        return;
    }
    if (Engine::Image* i = icon.get()) i->SetMaterial(LookOf(IconMaterial(*unit)));
    // A unit from the event alone changes the icon, not the slot's frame.
    if (!inSlot) return;
    const Engine::Color rarity = Foundation::GetRarityColor(unit->itemRarity);
    for (const auto& border : borders)
        if (Engine::Image* b = border.get()) b->SetColor(rarity);
    if (Engine::Object* mark = wishlisted.get()) {
        const Items::CraftingRecipesHolder* recipes = Items::CraftingRecipesHolder::TryInstance();
        // Set both ways, so the mark also goes off when another item takes the slot or there is no
        // recipes holder.
        mark->SetActive(recipes && recipes->IsMaterialWishlisted(unit->ItemID));
    }
}

InventorySlotUI& AddSlotLook(Engine::Button& button) {
    using Engine::RectTransformDef;
    Engine::Object& slot = button.object();
    // Should the component be enabled already here, the refresh it starts still waits a frame, and
    // by then the borders, mark and icon below are set.
    InventorySlotUI& look = slot.AddComponent<InventorySlotUI>();
    constexpr float kEdge = 4.f;
    // Top, bottom, left and right. Each strip stretches along its edge through the anchors and
    // grows inwards from its pivot: on a 230 by 58 slot the top one is 230 by 4.
    const RectTransformDef edges[] = {
        {.anchorMin = {0.f, 1.f}, .anchorMax = {1.f, 1.f}, .pivot = {0.5f, 1.f}, .sizeDelta = {0.f, kEdge}},
        {.anchorMin = {0.f, 0.f}, .anchorMax = {1.f, 0.f}, .pivot = {0.5f, 0.f}, .sizeDelta = {0.f, kEdge}},
        {.anchorMin = {0.f, 0.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 0.5f}, .sizeDelta = {kEdge, 0.f}},
        {.anchorMin = {1.f, 0.f}, .anchorMax = {1.f, 1.f}, .pivot = {1.f, 0.5f}, .sizeDelta = {kEdge, 0.f}},
    };
    int n = 0;
    for (const RectTransformDef& edge : edges) {
        Engine::Image& border = Engine::CreatePanel(slot, "Border" + std::to_string(n++), edge, look.defaultColor);
        // The strips lie over the button and would otherwise take the pointer from it.
        border.SetRaycastTarget(false);
        look.borders.push_back(&border);
    }
    Engine::Image& mark = Engine::CreatePanel(slot, "Wishlisted",
                                              RectTransformDef{.anchorMin = {1.f, 1.f}, .anchorMax = {1.f, 1.f}, .pivot = {1.f, 1.f},
                                                               .anchoredPosition = {-6.f, -6.f}, .sizeDelta = {16.f, 16.f}},
                                              Engine::Color{1.f, 0.8f, 0.15f, 1.f});
    mark.SetRaycastTarget(false);
    mark.object().SetActive(false);
    look.wishlisted = &mark.object();
    // The icon is the button's own image, so a special material changes the whole button face. The
    // handle may stay empty; Refresh() checks it.
    look.icon = slot.GetComponent<Engine::Image>();
    return look;
}

}  // namespace Duskreach::UI
