/*
 * Shows one crafting tree at a time in a pannable view, with a details panel for the selected
 * gear. Selection travels through the OnCraftNodeSelected event: Show raises it for the opening
 * item, and the handler fills the panel, finds the matching node and centres the view on it. The
 * node list is refilled by each Show, and a single fade routine handles both opening and closing.
 */
#include "items/crafting_trees_ui.h"

#include "foundation/shared/stats.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/pan_zoom_view.h"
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

// Rounds to tenths before formatting, so tiny values of either sign become a plain 0.0: 2.34 gives
// +2.3, while -0.04 gives 0.0 and not -0.0.
std::string Signed(float v) {
    char text[48];
    const double r = std::round(static_cast<double>(v) * 10.0) / 10.0;
    if (r == 0.0) return "0.0";
    std::snprintf(text, sizeof text, "%+.1f", r);
    return text;
}
}  // namespace

// Percentages are taken as they stand, without multiplying by 100: 5 and 12.5 give "+5.0% -
// +12.5%".
std::string CraftingTreesUI::FormatStatValue(float startValue, float endValue, bool isPercentage) {
    if (isPercentage) return Signed(startValue) + "% - " + Signed(endValue) + "%";
    return Engine::FormatNumber(static_cast<double>(startValue), "N0") + " - " + Engine::FormatNumber(static_cast<double>(endValue), "N0");
}

// Puts each tier's description on its own line, skipping null tiers; a set and rarity with no
// tiers give empty text.
std::string CraftingTreesUI::SetDetails(Gear::GearSetType set, Gear::Rarity rarity) {
    std::string text;
    const Gear::GearSetTables::PiecesMap* tiers = Gear::GearingManager::Instance().sets.Tiers(set, rarity);
    if (!tiers) return text;
    for (const auto& [pieces, tier] : *tiers)
        if (tier) text += tier->GetDescription() + "\n";
    return text;
}

// The details are filled before the node search, so the panel can open even for gear that has no
// node in the current tree.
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
    // Drops the old content first, so the view does not keep hold of the previous tree when none
    // matches the requested type.
    if (Foundation::PanZoomView* v = view.get()) v->content = {};
    for (const CraftTree& tree : craftTrees) {
        if (tree.craftTreeType == type) SetupCraftingTreeUI(tree);
        else if (Engine::RectTransform* rect = tree.craftTreeRect.get()) rect->object().SetActive(false);
    }
    object().SetActive(true);
    // Comes after the trees are set up, since the handler searches nodes_, and after activation,
    // since OnEnable is what subscribes the handler.
    CraftTreeNode::OnCraftNodeSelected.Invoke(itemId);
    // Stops a fade still under way, so two routines do not write the same alpha. Killing a closing
    // fade also cancels its final deactivation, letting a reopened panel stay open.
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, Fade(this, 1.f, false), {.segment = Engine::RoutineSegment::Unscaled});
}

void CraftingTreesUI::Hide() {
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Close);
    fade_.Kill();
    // The panel stays active during the fade, and the routine switches it off at the end. Unscaled
    // time lets this finish even when game time is stopped.
    fade_ = Engine::Routines::Start(*this, Fade(this, 0.f, true), {.segment = Engine::RoutineSegment::Unscaled});
}

// Expects Show to have emptied nodes_, as it only appends. The details start hidden here and open
// again when gear is selected.
void CraftingTreesUI::SetupCraftingTreeUI(const CraftTree& tree) {
    Engine::RectTransform* rect = tree.craftTreeRect.get();
    if (!rect) return;
    for (CraftTreeNode* node : rect->object().GetComponentsInChildren<CraftTreeNode>(true)) nodes_.emplace_back(node);
    if (Foundation::PanZoomView* v = view.get()) {
        v->content = rect;
        v->Reset();
    }
    if (Engine::Object* details = treeNodeDetails.get()) details->SetActive(false);
    rect->object().SetActive(true);
}

// An id that is not gear is logged and leaves the panel's text and visibility as they were.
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
        // A stat rolled on acquisition has no fixed range to show, so a localized notice takes the
        // name's place and the value is cleared.
        if (rolled) {
            Write(name, Foundation::Utils::LocalizeString("DefOnAcquisition", "UI_Strings"));
            Write(value, "");
            return;
        }
        Write(name, p.stat == Combat::Stats::NONE ? std::string() : Foundation::GetStatText(p.stat, p.isPercentageOnUI));
        if (emptyWhenNone && p.stat == Combat::Stats::NONE) return Write(value, "");
        // The range runs from the first to the last progression level: levels 10, 14 and 20 show
        // as 10 to 20. An empty list counts as zero at both ends.
        const float first = p.progressionLevels.empty() ? 0.f : p.progressionLevels.front();
        const float last = p.progressionLevels.empty() ? 0.f : p.progressionLevels.back();
        Write(value, p.stat == Combat::Stats::NONE ? std::string() : FormatStatValue(first, last, p.isPercentageOnUI));
    };
    line(primaryStat, primaryValue, gear->randomizePrimaryStat, gear->primaryStatProgression, false);
    line(secondaryStat, secondaryValue, gear->randomizeSecondaryStat, gear->secondaryStatProgression, true);
    // A zero gearSet means the piece belongs to no set; writing empty text clears the previous
    // item's description.
    Write(setDescription, gear->gearSet ? SetDetails(static_cast<Gear::GearSetType>(gear->gearSet), gear->itemRarity) : std::string());
    if (Engine::Object* details = treeNodeDetails.get()) details->SetActive(true);
}

void CraftingTreesUI::FocusOnNode() {
    CraftTreeNode* node = currentNode_.get();
    if (!node) return;
    const Engine::RectTransform* rect = node->rect.get();
    if (!rect) return;
    const Vec2 at = rect->anchoredPosition();
    // Moves the content opposite to the node's offset, scaled by the zoom: a node at (200, -50)
    // with scale 1.5 needs a move to (-300, 75).
    if (Foundation::PanZoomView* v = view.get()) v->MoveTo({-at.x * v->scale(), -at.y * v->scale()});
}

// Holds a handle, not a pointer, because the panel or its canvas group may be destroyed between
// frames; both are looked up again after each wait.
Engine::Routine CraftingTreesUI::Fade(Engine::Handle<CraftingTreesUI> self, float to, bool deactivate) {
    CraftingTreesUI* v = self.get();
    if (!v) co_return;
    Engine::CanvasGroup* group = v->canvasGroup.get();
    // Starts from the current alpha, so a fade that interrupts another continues without a jump.
    const float from = group ? group->alpha : to;
    float elapsed = 0.f;
    while (elapsed < kFadeSeconds) {
        co_await Engine::NextFrame();
        if (!(v = self.get())) co_return;
        elapsed += Engine::Time::unscaledDeltaTime();
        // The cap at 1 keeps a long frame from overshooting the target. Halfway through a fade
        // from 0 to 1, alpha is 0.5.
        if ((group = v->canvasGroup.get())) group->alpha = from + (to - from) * std::min(elapsed / kFadeSeconds, 1.f);
    }
    if (!(v = self.get())) co_return;
    if ((group = v->canvasGroup.get())) group->alpha = to;
    if (deactivate) v->object().SetActive(false);
}

}  // namespace Duskreach::Crafting
