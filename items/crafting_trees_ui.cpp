#include "items/crafting_trees_ui.h"

#include "foundation/shared/stats.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/input/input_service.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "gear/gear_set_so.h"
#include "gear/gearing_manager.h"
#include "items/craft_tree_node.h"
#include "items/equipable_gear.h"
#include "items/items.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Duskreach::Crafting {

using Engine::Vec2;
using Foundation::GameStaticEvents;

namespace {
void Write(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.get()) t->SetText(value);
}

std::string Signed(float v) {
    char text[48];
    const double r = std::round(static_cast<double>(v) * 10.0) / 10.0;
    if (r == 0.0) return "0.0";
    std::snprintf(text, sizeof text, "%+.1f", r);
    return text;
}
}  // namespace

std::string CraftingTreesUI::FormatStatValue(float startValue, float endValue, bool isPercentage) {
    if (isPercentage) return Signed(startValue) + "% - " + Signed(endValue) + "%";
    return Engine::FormatNumber(static_cast<double>(startValue), "N0") + " - " + Engine::FormatNumber(static_cast<double>(endValue), "N0");
}

std::string CraftingTreesUI::SetDetails(Gear::GearSetType set, Gear::Rarity rarity) {
    std::string text;
    const Gear::GearSetTables::PiecesMap* tiers = Gear::GearingManager::Instance().sets.Tiers(set, rarity);
    if (!tiers) return text;
    for (const auto& [pieces, tier] : *tiers)
        if (tier) text += tier->GetDescription() + "\n";
    return text;
}

float CraftingTreesUI::MinZoom(Vec2 visible, Vec2 tree) {
    if (tree.x <= 0.f || tree.y <= 0.f) return 1.f;
    return std::max(visible.x / tree.x, visible.y / tree.y);
}

Vec2 CraftingTreesUI::ClampTarget(Vec2 target, Vec2 visible, Vec2 tree, float scale, float tolerance) {
    const float rangeX = std::max(0.f, (std::abs(visible.x - tree.x * scale) - tolerance) / 2.f);
    const float rangeY = std::max(0.f, (std::abs(visible.y - tree.y * scale) - tolerance) / 2.f);
    return {std::clamp(target.x, -rangeX, rangeX), std::clamp(target.y, -rangeY, rangeY)};
}

void CraftingTreesUI::OnEnable() {
    Keep(CraftTreeNode::OnCraftNodeSelected.Subscribe([this](const std::string& id) {
        SetItemDetails(id);
        for (const auto& node : nodes_)
            if (CraftTreeNode* n = node.get(); n && n->IsNodeItem(id)) {
                currentNode_ = n;
                break;
            }
        FocusOnNode();
    }));
    Keep(GameStaticEvents::OnPointDownEmpty.Subscribe([this](Vec2) {
        if (Engine::Object* details = treeNodeDetails.get()) details->SetActive(false);
    }));
}

void CraftingTreesUI::Show(const std::string& itemId, Items::CraftTreeType type) {
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Open);
    nodes_.clear();
    tree_ = {};
    for (const CraftTree& tree : craftTrees) {
        if (tree.craftTreeType == type) SetupCraftingTreeUI(tree);
        else if (Engine::RectTransform* rect = tree.craftTreeRect.get()) rect->object().SetActive(false);
    }
    object().SetActive(true);
    CraftTreeNode::OnCraftNodeSelected.Invoke(itemId);
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, Fade(this, 1.f, false), {.segment = Engine::RoutineSegment::Unscaled});
}

void CraftingTreesUI::Hide() {
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Close);
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, Fade(this, 0.f, true), {.segment = Engine::RoutineSegment::Unscaled});
}

void CraftingTreesUI::SetupCraftingTreeUI(const CraftTree& tree) {
    Engine::RectTransform* rect = tree.craftTreeRect.get();
    if (!rect) return;
    tree_ = rect;
    rect->SetLocalScale({1.f, 1.f});
    for (CraftTreeNode* node : rect->object().GetComponentsInChildren<CraftTreeNode>(true)) nodes_.emplace_back(node);
    rect->SetAnchoredPosition({0.f, 0.f});
    target_ = {0.f, 0.f};
    const Engine::RectTransform* mask = maskRect.get();
    minZoom_ = mask ? MinZoom(mask->sizeDelta(), rect->sizeDelta()) : 1.f;
    if (Engine::Object* details = treeNodeDetails.get()) details->SetActive(false);
    rect->object().SetActive(true);
}

float CraftingTreesUI::scale() const {
    const Engine::RectTransform* rect = tree_.get();
    return rect ? rect->localScale().x : 1.f;
}

Vec2 CraftingTreesUI::treePosition() const {
    const Engine::RectTransform* rect = tree_.get();
    return rect ? rect->anchoredPosition() : Vec2{};
}

void CraftingTreesUI::SetItemDetails(const std::string& itemId) {
    const auto gear = Items::Items::TryGetGear(itemId);
    if (!gear) {
        const auto item = Items::Items::TryGetItem(itemId);
        Engine::Log::Info("{} is not an EquipableGear.", item ? item->DisplayName() : itemId);
        return;
    }
    Write(nodeName, gear->DisplayName());
    const auto line = [](const Engine::Handle<Engine::Text>& name, const Engine::Handle<Engine::Text>& value, bool rolled,
                         const Items::GearStatProgression& p, bool emptyWhenNone) {
        if (rolled) {
            Write(name, Foundation::Utils::LocalizeString("DefOnAcquisition", "UI_Strings"));
            Write(value, "");
            return;
        }
        Write(name, p.stat == Combat::Stats::NONE ? std::string() : Foundation::GetStatText(p.stat, p.isPercentageOnUI));
        if (emptyWhenNone && p.stat == Combat::Stats::NONE) return Write(value, "");
        const float first = p.progressionLevels.empty() ? 0.f : p.progressionLevels.front();
        const float last = p.progressionLevels.empty() ? 0.f : p.progressionLevels.back();
        Write(value, p.stat == Combat::Stats::NONE ? std::string() : FormatStatValue(first, last, p.isPercentageOnUI));
    };
    line(primaryStat, primaryValue, gear->randomizePrimaryStat, gear->primaryStatProgression, false);
    line(secondaryStat, secondaryValue, gear->randomizeSecondaryStat, gear->secondaryStatProgression, true);
    Write(setDescription, gear->gearSet ? SetDetails(static_cast<Gear::GearSetType>(gear->gearSet), gear->itemRarity) : std::string());
    if (Engine::Object* details = treeNodeDetails.get()) details->SetActive(true);
}

void CraftingTreesUI::FocusOnNode() {
    CraftTreeNode* node = currentNode_.get();
    if (!node) return;
    const Engine::RectTransform* rect = node->rect.get();
    if (!rect) return;
    const Vec2 at = rect->anchoredPosition();
    MoveTo({-at.x * scale(), -at.y * scale()});
}

void CraftingTreesUI::MoveTo(Vec2 target) {
    const Engine::RectTransform* mask = maskRect.get();
    const Engine::RectTransform* tree = tree_.get();
    if (!tree) return;
    target_ = mask ? ClampTarget(target, mask->sizeDelta(), tree->sizeDelta(), scale(), toleranceSpace) : target;
    move_.Kill();
    move_ = Engine::Routines::Start(*this, MoveCanvas(this), {.segment = Engine::RoutineSegment::Unscaled});
}

void CraftingTreesUI::Pan(Vec2 delta) { MoveTo({target_.x + delta.x, target_.y + delta.y}); }

Engine::Routine CraftingTreesUI::MoveCanvas(Engine::Handle<CraftingTreesUI> self) {
    const auto far = [](Vec2 p, Vec2 t) { return (t.x - p.x) * (t.x - p.x) + (t.y - p.y) * (t.y - p.y) > 0.01f; };
    while (CraftingTreesUI* v = self.get()) {
        Engine::RectTransform* rect = v->tree_.get();
        if (!rect) co_return;
        const Vec2 p = rect->anchoredPosition();
        if (!far(p, v->target_)) break;
        const float k = std::clamp(v->smoothStep, 0.f, 1.f);
        const Vec2 next{p.x + (v->target_.x - p.x) * k, p.y + (v->target_.y - p.y) * k};
        rect->SetAnchoredPosition(next);
        // Within a tenth of a unit the glide snaps at once.
        if (!far(next, v->target_)) break;
        co_await Engine::NextFrame();
    }
    if (CraftingTreesUI* v = self.get())
        if (Engine::RectTransform* rect = v->tree_.get()) rect->SetAnchoredPosition(v->target_);
}

void CraftingTreesUI::Zoom(float delta) {
    Engine::RectTransform* rect = tree_.get();
    if (!rect) return;
    const float s = std::clamp(scale() + delta, minZoom_, kMaxZoom);
    rect->SetLocalScale({s, s});
    // A smaller tree has less room to move in.
    MoveTo(target_);
}

void CraftingTreesUI::OnPointerDown(Engine::PointerEventData& e) {
    // The press reached the viewer itself, not a node or the details panel: it is on empty space.
    GameStaticEvents::InvokePointDownEmptyEvent(e.position);
    initialTouch_ = e.position;
    initialTree_ = treePosition();
}

void CraftingTreesUI::OnDrag(Engine::PointerEventData& e) {
    GameStaticEvents::InvokeCanvasDraggingEvent(true);
    MoveTo({initialTree_.x + (e.position.x - initialTouch_.x) * dragSpeed, initialTree_.y + (e.position.y - initialTouch_.y) * dragSpeed});
}

void CraftingTreesUI::OnEndDrag(Engine::PointerEventData&) { GameStaticEvents::InvokeCanvasDraggingEvent(false); }

void CraftingTreesUI::OnScroll(Engine::PointerEventData& e) { Zoom(e.scrollDelta.y * smoothStep); }

void CraftingTreesUI::Tick() {
    if (!tree_) return;
    const Engine::InputService& input = object().world().GetService<Engine::InputService>();
    const float dt = Engine::Time::unscaledDeltaTime();
    if (input.touchCount() == 2) {
        const Engine::Touch a = input.GetTouch(0), b = input.GetTouch(1);
        const auto distance = [](Vec2 p, Vec2 q) { return std::hypot(p.x - q.x, p.y - q.y); };
        const float previous = distance({a.position.x - a.deltaPosition.x, a.position.y - a.deltaPosition.y},
                                        {b.position.x - b.deltaPosition.x, b.position.y - b.deltaPosition.y});
        const float current = distance(a.position, b.position);
        if (current != previous) Zoom(smoothStep * (current - previous) * dt);
    }
    const Vec2 stick = input.ReadControl(Engine::DeviceKind::Gamepad, "rightStick");
    if (std::abs(stick.x) > 0.2f || std::abs(stick.y) > 0.2f) Pan({-stick.x * stickSpeed * dt, -stick.y * stickSpeed * dt});
    const float zoomIn = input.ReadControl(Engine::DeviceKind::Gamepad, "rightTrigger").x + (input.GetKey("equals") ? 1.f : 0.f);
    const float zoomOut = input.ReadControl(Engine::DeviceKind::Gamepad, "leftTrigger").x + (input.GetKey("minus") ? 1.f : 0.f);
    if (zoomIn - zoomOut != 0.f) Zoom((zoomIn - zoomOut) * dt);
}

Engine::Routine CraftingTreesUI::Fade(Engine::Handle<CraftingTreesUI> self, float to, bool deactivate) {
    CraftingTreesUI* v = self.get();
    if (!v) co_return;
    Engine::CanvasGroup* group = v->canvasGroup.get();
    const float from = group ? group->alpha : to;
    float elapsed = 0.f;
    while (elapsed < kFadeSeconds) {
        co_await Engine::NextFrame();
        if (!(v = self.get())) co_return;
        elapsed += Engine::Time::unscaledDeltaTime();
        if ((group = v->canvasGroup.get())) group->alpha = from + (to - from) * std::min(elapsed / kFadeSeconds, 1.f);
    }
    if (!(v = self.get())) co_return;
    if ((group = v->canvasGroup.get())) group->alpha = to;
    if (deactivate) v->object().SetActive(false);
}

}  // namespace Duskreach::Crafting
