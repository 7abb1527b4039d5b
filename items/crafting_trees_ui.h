#pragma once
// The craft trees viewer: a pannable, zoomable chart of gear items. Showing it on a tree centres
// the given item and shows its details; a node's tap does the same. Mouse drag and wheel, two-
// finger pinch, the gamepad's right stick and triggers, and the keys (arrows between nodes,
// Enter to select, - and = to zoom) all move it. Zoom stays between the scale at which the tree
// just covers the visible area and 1.25.
#include "engine/canvas/pointer_events.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/rarity.h"
#include "gear/gear_set_type.h"
#include "items/crafting_recipe_so.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class RectTransform;
class Text;
class CanvasGroup;
}  // namespace Duskreach::Engine

namespace Duskreach::Crafting {

class CraftTreeNode;

class CraftingTreesUI : public Engine::Component, public Engine::PointerHandler {
public:
    static constexpr float kMaxZoom = 1.25f;
    static constexpr float kFadeSeconds = 0.2f;

    struct CraftTree {
        Items::CraftTreeType craftTreeType = Items::CraftTreeType::None;
        Engine::Handle<Engine::RectTransform> craftTreeRect;
    };
    std::vector<CraftTree> craftTrees;
    Engine::ObjectHandle treeNodeDetails;
    Engine::Handle<Engine::Text> nodeName, primaryStat, primaryValue, secondaryStat, secondaryValue, setDescription;
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    Engine::Handle<Engine::RectTransform> maskRect;  // the visible area
    float toleranceSpace = 40.f;
    float dragSpeed = 1.f;
    float smoothStep = 0.2f;
    float stickSpeed = 900.f;  // canvas units a second at full tilt

    void Show(const std::string& itemId, Items::CraftTreeType type);
    void Hide();
    void Zoom(float delta);
    // Moves the target by delta canvas units, clamped, and glides there.
    void Pan(Engine::Vec2 delta);

    // "+1.0% - +5.0%" for a percentage, "12 - 340" otherwise.
    static std::string FormatStatValue(float startValue, float endValue, bool isPercentage);
    // Every tier of the set at that rarity, a line each, in the designer's order.
    static std::string SetDetails(Gear::GearSetType set, Gear::Rarity rarity);
    // Zooming out stops where the tree just covers the visible area.
    static float MinZoom(Engine::Vec2 visible, Engine::Vec2 tree);
    // The target kept inside the range that leaves no empty border (less the tolerance).
    static Engine::Vec2 ClampTarget(Engine::Vec2 target, Engine::Vec2 visible, Engine::Vec2 tree, float scale, float tolerance);

    float minZoom() const { return minZoom_; }
    float scale() const;
    Engine::Vec2 treePosition() const;
    Engine::Vec2 targetPosition() const { return target_; }
    bool gliding() const { return move_.alive(); }

    unsigned pointerEvents() const override { return Engine::kPointerDown | Engine::kDrag | Engine::kEndDrag | Engine::kScroll; }
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void OnScroll(Engine::PointerEventData& e) override;

protected:
    void OnEnable() override;
    void Tick() override;

private:
    void SetupCraftingTreeUI(const CraftTree& tree);
    void SetItemDetails(const std::string& itemId);
    void FocusOnNode();
    void MoveTo(Engine::Vec2 target);
    static Engine::Routine MoveCanvas(Engine::Handle<CraftingTreesUI> self);
    static Engine::Routine Fade(Engine::Handle<CraftingTreesUI> self, float to, bool deactivate);

    Engine::Handle<Engine::RectTransform> tree_;
    std::vector<Engine::Handle<CraftTreeNode>> nodes_;
    Engine::Handle<CraftTreeNode> currentNode_;
    Engine::Vec2 initialTouch_{}, initialTree_{}, target_{};
    float minZoom_ = 1.f;
    Engine::RoutineHandle move_, fade_;
};

}  // namespace Duskreach::Crafting
