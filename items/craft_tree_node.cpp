/*
 * Runs one node of a craft tree. A tap sends the item id through OnCraftNodeSelected, and each
 * subscribed node compares it with its own, so the old mark goes out as the new one lights without
 * nodes knowing each other. The timed routines take a handle and look it up again after waiting,
 * because the node may be gone by then.
 */
#include "items/craft_tree_node.h"

#include "engine/canvas/image.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/ui_action_type.h"
#include "items/inventories_manager.h"
#include "items/inventory_unit.h"
#include "items/items.h"

namespace Duskreach::Crafting {

using Foundation::GameStaticEvents;

void CraftTreeNode::OnEnable() {
    Keep(OnCraftNodeSelected.Subscribe([this](const std::string& id) {
        if (Engine::Object* mark = nodeSelected.get()) mark->SetActive(id == itemId);
    }));
    Keep(GameStaticEvents::OnCanvasDragging.Subscribe([this](bool dragging) { isDragging_ = dragging; }));
    // A node enabled again within 0.1 seconds would otherwise have its new guard ended early by
    // the first routine's reset.
    avoid_.Kill();
    avoid_ = Engine::Routines::Start(*this, AvoidTouchOnEnable(this), {.segment = Engine::RoutineSegment::Unscaled});
}

void CraftTreeNode::OnStart() { SetSlot(); }

// The tap that opened the tree must not also select the node under it.
Engine::Routine CraftTreeNode::AvoidTouchOnEnable(Engine::Handle<CraftTreeNode> self) {
    if (CraftTreeNode* n = self.get()) n->isDragging_ = true;
    co_await Engine::WaitUnscaledSeconds(kAvoidTouchSeconds);
    if (CraftTreeNode* n = self.get()) n->isDragging_ = false;
}

void CraftTreeNode::SetSlot() {
    const auto item = Items::Items::TryGetItem(itemId);
    // An id that matches no item gets the Common frame colour.
    const Gear::Rarity rarity = item ? item->itemRarity : Gear::Rarity::Common;
    if (Engine::Image* icon = nodeIcon.get()) icon->SetColor(Engine::Color::White());
    if (Engine::Image* frame = nodeFrame.get()) frame->SetColor(Foundation::GetRarityColor(rarity));
    if (Engine::Object* mark = nodeSelected.get()) mark->SetActive(false);
    selectable_ = true;
    if (requiresBlueprint) Engine::Routines::Start(*this, CheckBlueprint(this), {.segment = Engine::RoutineSegment::Unscaled});
}

Engine::Routine CraftTreeNode::CheckBlueprint(Engine::Handle<CraftTreeNode> self) {
    co_await Engine::WaitUnscaledSeconds(kBlueprintCheckSeconds);
    CraftTreeNode* n = self.get();
    if (!n) co_return;
    // A function set in hasBlueprint takes the place of the inventories; with neither at hand, the
    // blueprint counts as not owned.
    const auto owns = [](const std::string& id) {
        if (hasBlueprint) return hasBlueprint(id);
        const Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
        return inventories && inventories->HasBlueprint(id);
    };
    n->selectable_ = owns(n->blueprintId);
    if (!n->selectable_)
        if (Engine::Image* icon = n->nodeIcon.get()) icon->SetColor(Engine::Color{1.f, 1.f, 1.f, 0.f});
}

void CraftTreeNode::SelectNode() {
    // isDragging_ stands both for a real drag and for the short guard after enabling, so one test
    // covers the two.
    if (isDragging_ || !selectable_) return;
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Select);
    OnCraftNodeSelected.Invoke(itemId);
}

}  // namespace Duskreach::Crafting
