/*
 * Builds the glyph chart window and keeps it in step with the glyph manager. BuildGlyphTreeScreen
 * creates the widgets and gives their handles to a GlyphsTreeUI; DrawTree then makes one button
 * per node of the current class, and Refresh writes the texts, tints and button states. Choosing a
 * node, assigning and refunding all end in Refresh, so the widgets are never the source of any
 * glyph value. The screen itself keeps just the chosen index, the drag flag and the class last
 * drawn. The chosen index points into nodes_, so the two must be reset together.
 */
#include "glyphs/glyph_tree_screen.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/pan_zoom_view.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "glyphs/glyph_layer_so.h"
#include "glyphs/glyph_node_so.h"
#include "glyphs/glyph_path_so.h"
#include "glyphs/glyph_paths_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Duskreach::Glyphs {

using Foundation::GameStaticEvents;
using Foundation::Utils;

namespace {

// The chart's size; the nodes stand about its middle.
constexpr Engine::Vec2 kTreeSize{2300.f, 1400.f};

// Wording comes from two tables, and a key is looked up only in the one named here: the "Refund"
// button's text, for example, is in Table_Glyphs while "RefundAll" is in UI_Strings.
std::string Ui(std::string_view key) { return Utils::LocalizeString(key, "UI_Strings"); }
std::string Glyph(std::string_view key) { return Utils::LocalizeString(key, "Table_Glyphs"); }
// The node's own name where its table has no text for it.
std::string NodeName(const GlyphNodeSO& node) { return node.glyphName.empty() ? Glyph(node.glyphNameKey) : node.glyphName; }

Engine::Text* LabelOf(Engine::Button& b) { return b.object().GetComponentInChildren<Engine::Text>(); }

}  // namespace

// Refresh relies on the empty string: it adds a line break to a button's caption only when there
// is level text, so a node at level 0 shows its name alone and one at 2 of 5 shows "2 / 5" beneath
// it.
std::string GlyphsTreeUI::LevelText(const GlyphNodeSO& node) {
    return node.GlyphLevel == 0 ? std::string() : fmt::format("{0} / {1}", node.GlyphLevel, node.GetLevels());
}

void GlyphsTreeUI::OnEnable() {
    Keep(GameStaticEvents::OnGlyphsLoaded.Subscribe([this] {
        // Forgetting the class makes DrawTree see a change and rebuild even when the loaded class
        // is the one already drawn. Otherwise the old buttons would stay, with the path and node
        // pointers they were made with.
        _currentClass = Meta::CharacterClass::None;
        DrawTree();
    }));
    // Points and experience do not change which nodes exist, so these events need a refresh and no
    // rebuild. The node passed is ignored, because Refresh rewrites every button and the header
    // anyway.
    Keep(GameStaticEvents::OnGlyphPointAssigned.Subscribe([this](const GlyphNodeSO*) { Refresh(); }));
    Keep(GameStaticEvents::OnGlyphsRefundAll.Subscribe([this] { Refresh(); }));
    Keep(GameStaticEvents::OnGlyphsExpUpdated.Subscribe([this] { Refresh(); }));
    Keep(GameStaticEvents::OnCanvasDragging.Subscribe([this](bool dragging) { dragging_ = dragging; }));
    // With nothing chosen there is nothing to close, so such a press costs no redraw.
    Keep(GameStaticEvents::OnPointDownEmpty.Subscribe([this](Engine::Vec2) {
        if (selected_ >= 0) Deselect();
    }));
}

void GlyphsTreeUI::Deselect() {
    selected_ = -1;
    Refresh();
}

void GlyphsTreeUI::Show() {
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::glyphMasterTutorial);
    // A drag cut short when the window closed could leave the flag set, and SelectNode would then
    // ignore every press.
    dragging_ = false;
    if (Foundation::PanZoomView* v = view.get()) v->Reset();
    // Drawn before the base class shows the window. OnEnable subscribes to no class-change event,
    // so opening also has to catch a class chosen since the last drawing.
    DrawTree();
    UI::ShowHideUI::Show();
}

// Only when the class changed since the last drawing: the buttons stand for that class's nodes.
void GlyphsTreeUI::DrawTree() {
    GlyphPathsManager* manager = GlyphPathsManager::TryInstance();
    Engine::Object* tree = treeRoot.get();
    if (!manager || !tree) return;
    const Meta::CharacterClass now = manager->_currentCharacterClass;
    // The empty test lets a later call try again when an earlier one found no nodes, even though
    // the class is still the same.
    if (now != _currentClass || nodes_.empty()) {
        _currentClass = now;
        for (const NodeButton& n : nodes_)
            if (Engine::Button* b = n.button.get()) object().world().Destroy(b->object());
        nodes_.clear();
        // An index into the old list could name a different node of the new one, or lie past its
        // end.
        selected_ = -1;
        Engine::WidgetStyle style;
        style.background = Engine::Color{0.22f, 0.2f, 0.38f, 1.f};
        style.fontSize = 20.f;
        const std::vector<GlyphPathSO*>& paths = manager->CurrentPaths();
        for (std::size_t p = 0; p < paths.size(); ++p) {
            GlyphPathSO* path = paths[p];
            // Three paths a row, two rows, left of the details panel.
            const float columnX = -800.f + 380.f * static_cast<float>(p % 3);
            // y grows upwards, so paths 0 to 2 form the lower row and 3 to 5 the upper. Path 4
            // gets column 4 % 3 = 1, which is x = -800 + 380 = -420, and y = 40. The grid has six
            // places: a seventh path would land on the fourth's.
            const float baseY = p < 3 ? -400.f : 40.f;
            // The heading's text is read from the first node of the first layer, so a path without
            // one gets no heading. It stands 62 below the first layer, since the layers grow
            // upwards.
            if (!path->glyphLayers.empty() && path->glyphLayers.front()->glyphNodes.size() > 0)
                Engine::CreateLabel(*tree, "Path", Engine::RectTransform::At({0.5f, 0.5f}, {columnX, baseY - 62.f}, {340.f, 44.f}),
                                    {.text = Glyph(path->glyphLayers.front()->glyphNodes.front()->glyphPathKey), .fontSize = 28.f});
            for (std::size_t l = 0; l < path->glyphLayers.size(); ++l) {
                const GlyphLayerSO& layer = *path->glyphLayers[l];
                // Held as a float so that the centring below can give half steps and negative
                // offsets, which unsigned arithmetic could not.
                const float n = static_cast<float>(layer.glyphNodes.size());
                for (std::size_t i = 0; i < layer.glyphNodes.size(); ++i) {
                    GlyphNodeSO* node = layer.glyphNodes[i].get();
                    // Centres the layer on its column: three nodes stand at -160, 0 and 160, two
                    // at -80 and 80. With buttons 152 wide, that leaves a gap of 8. A single node
                    // in layer 2 of path 4 stands at (-420, 40 + 180) = (-420, 220).
                    const Engine::Vec2 at{columnX + (static_cast<float>(i) - (n - 1.f) * 0.5f) * 160.f, baseY + 90.f * static_cast<float>(l)};
                    Engine::Button& b = Engine::CreateButton(*tree, "Node_" + node->nodeGuid, Engine::RectTransform::At({0.5f, 0.5f}, at, {152.f, 80.f}),
                                                             NodeName(*node), style);
                    const std::size_t index = nodes_.size();
                    // The index is captured, not a reference to the entry, because nodes_ may move
                    // its entries while it grows. It must be taken before the push below to match
                    // the new entry.
                    b.onClick.AddListener([this, index] { SelectNode(index); });
                    nodes_.push_back({&b, path, node, layer.LayerIndex()});
                }
            }
        }
        // Key and pad focus starts at the first node. It is set on each rebuild, because the
        // button it named before has been destroyed.
        if (auto* keys = object().GetComponentInChildren<Engine::FocusScope>(true); keys && !nodes_.empty())
            keys->firstFocus = nodes_.front().button.get();
    }
    // Needed even when nothing was rebuilt, as levels and points may have changed, and new buttons
    // still lack their level text and tint.
    Refresh();
}

// The one test behind both the Assign button's state and AssignPoint itself, so the two cannot
// disagree. It needs a free point, the node's own consent and the path's consent for the node's
// layer.
bool GlyphsTreeUI::CanAssignSelected() const {
    const GlyphPathsManager* manager = GlyphPathsManager::TryInstance();
    if (!manager || selected_ < 0) return false;
    const NodeButton& n = nodes_[static_cast<std::size_t>(selected_)];
    return manager->AvailableGlyphPoints() > 0 && n.node->CanAssignPoint() && n.path->CanAssignPoint(n.path->LayerOf(*n.node), *n.node);
}

void GlyphsTreeUI::Refresh() {
    const GlyphPathsManager* manager = GlyphPathsManager::TryInstance();
    if (!manager) return;
    if (Engine::Text* t = availablePointsText.get()) t->SetText(fmt::format("{0}: {1}", Ui("Available"), manager->AvailableGlyphPoints()));
    // The manager's value is a fraction: 0.42 prints as 42% and fills 42% of the bar. Only the bar
    // is clamped to 0 to 1; the text shows the value as it comes.
    if (Engine::Text* t = glyphLevel.get())
        t->SetText(fmt::format("{0}: {1} ({2:.0f}%)", Ui("GlyphLevel"), manager->GetGlyphLevel(), manager->GetGlyphExperiencePercentage() * 100.f));
    if (Engine::Image* bar = glyphExpBar.get()) bar->SetFillAmount(std::clamp(manager->GetGlyphExperiencePercentage(), 0.f, 1.f));
    for (const NodeButton& n : nodes_) {
        Engine::Button* b = n.button.get();
        if (!b) continue;
        const std::string level = LevelText(*n.node);
        if (Engine::Text* t = LabelOf(*b)) t->SetText(NodeName(*n.node) + (level.empty() ? "" : "\n" + level));
        // Locked nodes are drawn dim.
        b->colors().normal = n.node->IsUnlocked() ? Engine::Color::White() : Engine::Color{0.55f, 0.55f, 0.62f, 1.f};
    }
    // Everything after the early return indexes nodes_ with selected_, and -1 cast to an unsigned
    // type would be a huge index.
    const bool chosen = selected_ >= 0;
    if (Engine::Object* d = details.get()) d->SetActive(chosen);
    if (!chosen) return;
    const NodeButton& n = nodes_[static_cast<std::size_t>(selected_)];
    if (Engine::Text* t = glyphName.get()) t->SetText(fmt::format("{0}: {1} {2}", Glyph(n.node->glyphPathKey), NodeName(*n.node), n.node->glyphGrade));
    // One label serves both states: an unlocked node shows its level, a locked one the number in
    // unlockedLevel.
    if (Engine::Text* t = requiredToUnlock.get())
        t->SetText(n.node->IsUnlocked() ? fmt::format("{0}: {1}", Ui("GlyphLevel"), LevelText(*n.node))
                                        : fmt::format("{0}: {1}", Ui("AssignToUnlock"), n.node->unlockedLevel));
    if (Engine::Button* b = assignButton.get()) b->SetInteractable(CanAssignSelected());
    // Judged by the whole path, so it can be enabled while the chosen node itself has no points.
    if (Engine::Button* b = refundPathButton.get()) b->SetInteractable(n.path->PointsAllocated() > 0);
}

void GlyphsTreeUI::SelectNode(std::size_t index) {
    // The press that ends a drag is no choice.
    if (index >= nodes_.size() || dragging_) return;
    selected_ = static_cast<int>(index);
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Select);
    // A node chosen by keys or pad may lie outside the window: bring it to the middle.
    Foundation::PanZoomView* v = view.get();
    Engine::Button* b = nodes_[index].button.get();
    if (const Engine::RectTransform* rect = b ? b->object().GetComponent<Engine::RectTransform>() : nullptr; v && rect) {
        const Engine::Vec2 at = rect->anchoredPosition();
        // The chart moves opposite to the node's position, times the zoom, because
        // anchoredPosition is in the chart's own unscaled units. The node at (-420, 220) at scale
        // 1.5 needs the chart at (630, -330).
        v->MoveTo({-at.x * v->scale(), -at.y * v->scale()});
    }
    Refresh();
}

void GlyphsTreeUI::AssignPoint() {
    GlyphPathsManager* manager = GlyphPathsManager::TryInstance();
    // Tested again here because the method is public and can be reached without the button. The
    // selection is kept afterwards, so several points can be assigned in a row.
    if (!manager || !CanAssignSelected()) return;
    const NodeButton& n = nodes_[static_cast<std::size_t>(selected_)];
    manager->TryAssignPoint(*n.path, *n.node);
    Refresh();
}

void GlyphsTreeUI::RefundAllPointsInPath() {
    if (selected_ < 0) return;
    // The refund is only announced, with the path as argument. The selection is cleared afterwards
    // because the path is read through it.
    GameStaticEvents::InvokeGlyphPathRefundEvent(nodes_[static_cast<std::size_t>(selected_)].path);
    selected_ = -1;
    Refresh();
}

void GlyphsTreeUI::RefundAllPoints() {
    if (GlyphPathsManager* manager = GlyphPathsManager::TryInstance()) manager->ResetAssignedPoints();
    selected_ = -1;
    Refresh();
}

// The component is added before its handles are filled, so anything that runs early finds some of
// them empty; DrawTree and Refresh test each handle they use for that reason.
GlyphsTreeUI& BuildGlyphTreeScreen(Engine::Object& root) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(root.world(), "GlyphTreeCanvas", 20);
    canvas.object().SetParent(&root, false);
    Engine::Object& window =
        Engine::CreatePanel(canvas.object(), "GlyphTree", Engine::RectTransform::Stretch(), Engine::Color{0.06f, 0.05f, 0.12f, 0.96f}).object();
    window.AddComponent<Engine::CanvasGroup>();
    auto& screen = canvas.object().AddComponent<GlyphsTreeUI>();
    screen.hudCategory = UI::HudCategory::Glyph;
    screen.toggleWindow = &window;
    // First under the window, so the texts and the details panel are drawn over it. It is larger
    // than the design canvas, which is the visible area, so there is always something to pan to.
    Engine::Image& chart = Engine::CreatePanel(window, "Tree", Engine::RectTransform::At({0.5f, 0.5f}, {}, {kTreeSize.x, kTreeSize.y}),
                                               Engine::Color{0.08f, 0.07f, 0.15f, 1.f});
    // The chart spreads over the whole window, so it must not catch the presses that fall between
    // the nodes.
    chart.SetRaycastTarget(false);
    screen.treeRoot = &chart.object();
    Engine::Object& visible = root.world().CreateObject("VisibleArea", &window);
    auto& view = window.AddComponent<Foundation::PanZoomView>();
    // At scale 1 the 2300 by 1400 chart reaches past this 1920 by 1080 area by 190 on the left and
    // right and by 160 above and below.
    view.mask = &visible.AddComponent<Engine::RectTransform>(Engine::RectTransform::At({0.5f, 0.5f}, {}, {1920.f, 1080.f}));
    view.content = chart.object().GetComponent<Engine::RectTransform>();
    screen.view = &view;
    // The header and the hint keep their own ground over a zoomed tree; presses go through them.
    for (const auto& [name, rect] : {std::pair{"Header", Engine::RectTransformDef{.anchorMin = {0.f, 1.f}, .anchorMax = {1.f, 1.f}, .pivot = {0.5f, 1.f},
                                                                                 .sizeDelta = {0.f, 170.f}}},
                                     std::pair{"Footer", Engine::RectTransformDef{.anchorMin = {0.f, 0.f}, .anchorMax = {1.f, 0.f}, .pivot = {0.5f, 0.f},
                                                                                 .sizeDelta = {0.f, 70.f}}}})
        Engine::CreatePanel(window, name, rect, Engine::Color{0.06f, 0.05f, 0.12f, 0.92f}).SetRaycastTarget(false);
    Engine::CreateLabel(window, "Title", Engine::RectTransform::At({0.5f, 1.f}, {0.f, -60.f}, {900.f, 80.f}),
                        {.text = Glyph("GlyphPoints"), .fontSize = 48.f});
    // These labels are made without text, since Refresh writes it.
    screen.availablePointsText = &Engine::CreateLabel(window, "Available", Engine::RectTransform::At({0.f, 1.f}, {230.f, -60.f}, {420.f, 50.f}), {.fontSize = 32.f});
    screen.glyphLevel = &Engine::CreateLabel(window, "Level", Engine::RectTransform::At({0.f, 1.f}, {230.f, -110.f}, {420.f, 50.f}), {.fontSize = 28.f});
    Engine::CreatePanel(window, "ExpBack", Engine::RectTransform::At({0.f, 1.f}, {230.f, -148.f}, {360.f, 14.f}), Engine::Color{0.03f, 0.03f, 0.06f, 1.f})
        .SetRaycastTarget(false);
    // Has the same rectangle as ExpBack and is made after it, so the dark back shows wherever the
    // bar is not filled.
    Engine::Image& bar = Engine::CreatePanel(window, "ExpBar", Engine::RectTransform::At({0.f, 1.f}, {230.f, -148.f}, {360.f, 14.f}),
                                             Engine::Color{0.62f, 0.42f, 1.f, 1.f});
    bar.SetRaycastTarget(false);
    bar.SetType(Engine::ImageType::Filled);
    bar.SetFillMethod(Engine::FillMethod::Horizontal);
    screen.glyphExpBar = &bar;
    Engine::CreateLabel(window, "Hint", Engine::RectTransform::At({0.5f, 0.f}, {0.f, 40.f}, {1400.f, 40.f}),
                        {.text = Ui("TreeViewHint"), .fontSize = 22.f, .color = Engine::Color{0.7f, 0.7f, 0.8f, 1.f}});
    Engine::Image& panel = Engine::CreatePanel(window, "Details", Engine::RectTransform::At({1.f, 0.5f}, {-260.f, 0.f}, {480.f, 520.f}),
                                               Engine::Color{0.12f, 0.1f, 0.22f, 1.f});
    screen.details = &panel.object();
    screen.glyphName = &Engine::CreateLabel(panel.object(), "Name", Engine::RectTransform::At({0.5f, 1.f}, {0.f, -70.f}, {440.f, 110.f}), {.fontSize = 28.f});
    screen.requiredToUnlock = &Engine::CreateLabel(panel.object(), "Requirement", Engine::RectTransform::At({0.5f, 1.f}, {0.f, -170.f}, {440.f, 60.f}), {.fontSize = 24.f});
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.25f, 0.45f, 0.3f, 1.f};
    style.fontSize = 30.f;
    // The listeners hold a handle instead of a reference, so a press that arrives after the screen
    // is gone does nothing.
    Engine::Handle<GlyphsTreeUI> self = &screen;
    auto call = [self](void (GlyphsTreeUI::*op)()) {
        return [self, op] {
            if (GlyphsTreeUI* s = self.get()) (s->*op)();
        };
    };
    screen.assignButton = &Engine::CreateButton(panel.object(), "Assign", Engine::RectTransform::At({0.5f, 0.f}, {0.f, 190.f}, {360.f, 80.f}), Ui("Assign"), style);
    screen.assignButton->onClick.AddListener(call(&GlyphsTreeUI::AssignPoint));
    screen.refundPathButton = &Engine::CreateButton(panel.object(), "RefundPath", Engine::RectTransform::At({0.5f, 0.f}, {0.f, 90.f}, {360.f, 80.f}), Glyph("Refund"), style);
    screen.refundPathButton->onClick.AddListener(call(&GlyphsTreeUI::RefundAllPointsInPath));
    // Placed on the window, not in the details panel, so it can be used with no node chosen.
    screen.refundAllButton = &Engine::CreateButton(window, "RefundAll", Engine::RectTransform::At({1.f, 0.f}, {-260.f, 90.f}, {340.f, 80.f}), Ui("RefundAll"), style);
    screen.refundAllButton->onClick.AddListener(call(&GlyphsTreeUI::RefundAllPoints));
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    // Hide comes from the base class; its member pointer converts to the type that call takes.
    keys.onCancel = call(&GlyphsTreeUI::Hide);
    return screen;
}

}  // namespace Duskreach::Glyphs
