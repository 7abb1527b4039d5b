#pragma once
// The craft trees viewer: a pannable, zoomable chart of gear items (its pan and zoom view on the
// same object moves the shown tree). Showing it on a tree centres the given item and shows its
// details; a node's tap does the same, and the arrows and Enter move between nodes.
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

namespace Duskreach::Foundation {
class PanZoomView;
}

namespace Duskreach::Crafting {

class CraftTreeNode;

class CraftingTreesUI : public Engine::Component {
public:
    static constexpr float kFadeSeconds = 0.2f;

    struct CraftTree {
        Items::CraftTreeType craftTreeType = Items::CraftTreeType::None;
        Engine::Handle<Engine::RectTransform> craftTreeRect;
    };
    std::vector<CraftTree> craftTrees;
    Engine::ObjectHandle treeNodeDetails;
    Engine::Handle<Engine::Text> nodeName, primaryStat, primaryValue, secondaryStat, secondaryValue, setDescription;
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    // Pans and zooms the shown tree inside its visible area.
    Engine::Handle<Foundation::PanZoomView> view;

    void Show(const std::string& itemId, Items::CraftTreeType type);
    void Hide();

    // "+1.0% - +5.0%" for a percentage, "12 - 340" otherwise.
    static std::string FormatStatValue(float startValue, float endValue, bool isPercentage);
    // Every tier of the set at that rarity, a line each, in the designer's order.
    static std::string SetDetails(Gear::GearSetType set, Gear::Rarity rarity);

protected:
    void OnEnable() override;

private:
    void SetupCraftingTreeUI(const CraftTree& tree);
    void SetItemDetails(const std::string& itemId);
    void FocusOnNode();
    static Engine::Routine Fade(Engine::Handle<CraftingTreesUI> self, float to, bool deactivate);

    std::vector<Engine::Handle<CraftTreeNode>> nodes_;
    Engine::Handle<CraftTreeNode> currentNode_;
    Engine::RoutineHandle fade_;
};

}  // namespace Duskreach::Crafting
