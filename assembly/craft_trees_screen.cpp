/*
 * Builds the gear chart window from a data asset and then steers it. BuildCraftTreesScreen reads
 * the records, makes one panel of joints and node buttons per tree, hands each panel to the viewer
 * component, and adds the tabs, details and close button before switching the window off.
 * Afterwards the tabs and outside callers go through ShowTree, which recolours the tabs and passes
 * the item and type to the viewer, while the close button and the cancel key go through Hide. The
 * tab list is filled in the order of the asset's trees, and the tab row relies on the two matching
 * by index.
 */
#include "assembly/craft_trees_screen.h"

#include "engine/assets/assets.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/pan_zoom_view.h"
#include "foundation/shared/utils.h"
#include "items/craft_tree_node.h"
#include "items/crafting_trees_ui.h"
#include "items/items.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Duskreach {

using Engine::RectTransform;
using Engine::Vec2;

namespace {

// One node as the asset stores it. The position is an offset from the centre of the tree's panel,
// since nodes and joints are both placed with the 0.5, 0.5 anchor.
struct NodeDef {
    std::string itemId;
    std::array<float, 2> position{};
    bool requiresBlueprint = false;
    std::string blueprintId;
    // An index into the same tree's nodes list, so reordering the nodes in the asset means
    // renumbering the parents.
    int parent = -1;  // the node it is forged from, for the joining line
};
// The label does two jobs: it names the panel and tab objects, and it is the key under which the
// tab's caption is looked up in UI_Strings. The default size is larger than the 1920 by 1080
// visible area.
struct TreeDef {
    Items::CraftTreeType type = Items::CraftTreeType::None;
    std::string label;
    std::array<float, 2> size{2400.f, 1600.f};
    std::vector<NodeDef> nodes;
};
struct CraftTreesDef {
    std::vector<TreeDef> trees;
};
Vec2 At(const std::array<float, 2>& a) { return {a[0], a[1]}; }
DUSKREACH_RECORD_READER(NodeDef, itemId, position, requiresBlueprint, blueprintId, parent)
DUSKREACH_RECORD_READER(TreeDef, type, label, size, nodes)
DUSKREACH_RECORD_READER(CraftTreesDef, trees)

constexpr Engine::Color kTab{0.20f, 0.20f, 0.28f, 1.f};
constexpr Engine::Color kShownTab{0.42f, 0.34f, 0.62f, 1.f};

std::string Ui(const char* key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

// A line of the chart between two node centres.
void Joint(Engine::Object& tree, Vec2 a, Vec2 b) {
    // The line is a thin panel centred between the nodes and turned to point from a to b. From (0,
    // 0) to (300, 400) the centre is (150, 200), the length 500 and the angle about 53.1 degrees;
    // atan2 gives radians, hence the conversion.
    const Vec2 mid{(a.x + b.x) / 2.f, (a.y + b.y) / 2.f};
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    Engine::Image& line = Engine::CreatePanel(tree, "Joint", RectTransform::At({0.5f, 0.5f}, mid, {length, 6.f}),
                                              Engine::Color{0.45f, 0.42f, 0.6f, 1.f});
    // Without this the line would catch pointer input meant for what lies around it.
    line.SetRaycastTarget(false);
    line.object().SetLocalRotationZ(std::atan2(b.y - a.y, b.x - a.x) * 180.f / std::numbers::pi_v<float>);
}

}  // namespace

// The type decides which tab is lit, and the item id goes on to the viewer. The type is recorded
// first, so shownTree() reports it even when the viewer is gone.
void CraftTreesScreen::ShowTree(const std::string& itemId, Items::CraftTreeType type) {
    shown_ = type;
    for (const Tab& tab : tabs)
        if (Engine::Image* back = tab.background.get()) back->SetColor(tab.type == type ? kShownTab : kTab);
    if (Crafting::CraftingTreesUI* v = viewer.get()) v->Show(itemId, type);
}

void CraftTreesScreen::Hide() {
    // The viewer closes first, then the HUD event names this screen's category. The recorded type
    // stays, so shownTree() still gives the last tree after closing.
    if (Crafting::CraftingTreesUI* v = viewer.get()) v->Hide();
    Foundation::GameStaticEvents::InvokeHideHUD(GetCategory());
}

Engine::Object& BuildCraftTreesScreen(Engine::Object& parent) {
    Engine::World& world = parent.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "CraftTreesCanvas", 40);
    canvas.object().SetParent(&parent, false);
    auto& screen = canvas.object().AddComponent<CraftTreesScreen>();
    // The listeners below outlive this function, so they capture this handle and check it at each
    // call instead of keeping a reference to the screen.
    Engine::Handle<CraftTreesScreen> self = &screen;

    Engine::Image& panel = Engine::CreatePanel(canvas.object(), "CraftTreesWindow", RectTransform::Stretch(),
                                               Engine::Color{0.05f, 0.06f, 0.09f, 1.f});
    Engine::Object& window = panel.object();
    auto& viewer = window.AddComponent<Crafting::CraftingTreesUI>();
    screen.viewer = &viewer;
    viewer.canvasGroup = &window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    // The visible area: the whole design canvas.
    Engine::Object& visible = world.CreateObject("VisibleArea", &window);
    auto& view = window.AddComponent<Foundation::PanZoomView>();
    // This rectangle has a fixed size, unlike the stretched window, so the view's mask does not
    // grow with the canvas.
    view.mask = &visible.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {1920.f, 1080.f}));
    viewer.view = &view;

    const auto def = Engine::Assets::Load(CraftTreesScreen::kAssetAddress).As<CraftTreesDef>();
    // A failed load is logged and building goes on: the loop below runs over an empty list, no
    // tabs are made and firstTree stays None, but the title and close button still appear.
    if (!def) Engine::Log::Error("The craft trees ({}) could not be read; the viewer shows none.", CraftTreesScreen::kAssetAddress);
    Engine::Object& trees = world.CreateObject("Trees", &window);
    trees.AddComponent<RectTransform>(RectTransform::Stretch());
    // The conditional yields a temporary list, which the range-for keeps alive until the loop
    // ends. References into it must not be kept any longer.
    for (const TreeDef& t : def ? def->trees : std::vector<TreeDef>{}) {
        Engine::Image& back = Engine::CreatePanel(trees, t.label, RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, At(t.size)),
                                                  Engine::Color{0.09f, 0.10f, 0.15f, 1.f});
        back.SetRaycastTarget(false);
        Engine::Object& tree = back.object();
        // Joints get a pass of their own, so all of them are created ahead of the node buttons.
        // With three nodes, parents 0 to 2 give a line, while -1 or 3 gives none.
        for (const NodeDef& n : t.nodes)
            if (n.parent >= 0 && n.parent < static_cast<int>(t.nodes.size())) Joint(tree, At(t.nodes[static_cast<std::size_t>(n.parent)].position), At(n.position));
        for (const NodeDef& n : t.nodes) {
            // An unknown item id does not drop the node: it is still built, with the raw id as its
            // label.
            const auto item = Items::Items::TryGetItem(n.itemId);
            Engine::WidgetStyle style;
            style.background = Engine::Color{0.22f, 0.22f, 0.28f, 1.f};
            style.fontSize = 22.f;
            Engine::Button& button = Engine::CreateButton(tree, "Node_" + n.itemId, RectTransform::At({0.5f, 0.5f}, At(n.position), {200.f, 120.f}),
                                                          "", style);
            auto& node = button.object().AddComponent<Crafting::CraftTreeNode>();
            node.rect = button.object().GetComponent<RectTransform>();
            node.itemId = n.itemId;
            node.requiresBlueprint = n.requiresBlueprint;
            node.blueprintId = n.blueprintId;
            node.nodeFrame = button.object().GetComponent<Engine::Image>();
            // The icon is 84 high in a 120 high node and sits 14 above the centre, which leaves 4
            // units over it and 32 under it, where the selection bar goes.
            node.nodeIcon = &Engine::CreatePanel(button.object(), "Icon", RectTransform::At({0.5f, 0.5f}, {0.f, 14.f}, {180.f, 84.f}),
                                                 Engine::Color::White());
            // The icon covers most of the button, so it must let taps through to it.
            node.nodeIcon->SetRaycastTarget(false);
            Engine::Text& name = Engine::CreateLabel(node.nodeIcon->object(), "Name", RectTransform::Stretch(),
                                                     {.text = item ? item->DisplayName() : n.itemId, .fontSize = 22.f,
                                                      .color = Engine::Color{0.05f, 0.05f, 0.08f, 1.f}});
            (void)name;
            Engine::Image& mark = Engine::CreatePanel(button.object(), "Selected", RectTransform::At({0.5f, 0.f}, {0.f, 8.f}, {180.f, 8.f}),
                                                      Engine::Color{1.f, 0.86f, 0.3f, 1.f});
            mark.SetRaycastTarget(false);
            node.nodeSelected = &mark.object();
            Engine::Handle<Crafting::CraftTreeNode> tap = &node;
            button.onClick.AddListener([tap] {
                if (Crafting::CraftTreeNode* nn = tap.get()) nn->SelectNode();
            });
        }
        // Both lists get an entry for each tree, even one without nodes, so index i means the same
        // tree in the asset, the viewer and the tabs. The tab's background is filled in when its
        // button is made below.
        viewer.craftTrees.push_back({t.type, tree.GetComponent<RectTransform>()});
        screen.tabs.push_back({t.type, t.nodes.empty() ? std::string() : t.nodes.front().itemId, {}});
        // The first tree with nodes becomes what Show() opens; an empty tree ahead of it is passed
        // over.
        if (screen.firstTree == Items::CraftTreeType::None && !t.nodes.empty()) {
            screen.firstTree = t.type;
            screen.firstItem = t.nodes.front().itemId;
        }
    }

    // The tree tabs under the title, centred as a row.
    const float tabWidth = 300.f, tabGap = 20.f;
    // There is one gap fewer than there are tabs. Three tabs give 3 * 320 - 20 = 940, and the
    // centres computed below come to -320, 0 and 320.
    const float rowWidth = static_cast<float>(screen.tabs.size()) * (tabWidth + tabGap) - tabGap;
    for (std::size_t i = 0; i < screen.tabs.size(); ++i) {
        CraftTreesScreen::Tab& tab = screen.tabs[i];
        Engine::WidgetStyle tabStyle;
        tabStyle.background = kTab;
        tabStyle.fontSize = 26.f;
        const float x = -rowWidth / 2.f + tabWidth / 2.f + static_cast<float>(i) * (tabWidth + tabGap);
        // A tab exists only if the asset was read, so def is set whenever this line runs.
        const std::string& label = def->trees[i].label;
        Engine::Button& button = Engine::CreateButton(window, "Tab_" + label, RectTransform::At({0.5f, 1.f}, {x, -125.f}, {tabWidth, 56.f}),
                                                      Foundation::Utils::LocalizeString(label, "UI_Strings"), tabStyle);
        tab.background = button.object().GetComponent<Engine::Image>();
        // The type and item are captured by value, because the listener is called long after this
        // loop's references are gone.
        button.onClick.AddListener([self, type = tab.type, item = tab.firstItem] {
            if (CraftTreesScreen* s = self.get()) s->ShowTree(item, type);
        });
    }

    // The details of the chosen node, at the right.
    Engine::Image& details = Engine::CreatePanel(window, "NodeDetails", RectTransform::At({1.f, 0.5f}, {-260.f, 0.f}, {480.f, 420.f}),
                                                 Engine::Color{0.12f, 0.12f, 0.18f, 0.96f});
    viewer.treeNodeDetails = &details.object();
    // The helper captures locals by reference and is for use inside this function only. The labels
    // start without text, and y counts from the panel's centre.
    const auto text = [&](const char* name, float y, float size) {
        return &Engine::CreateLabel(details.object(), name, RectTransform::At({0.5f, 0.5f}, {0.f, y}, {440.f, 50.f}), {.fontSize = size});
    };
    viewer.nodeName = text("Name", 160.f, 32.f);
    viewer.primaryStat = text("PrimaryStat", 90.f, 24.f);
    viewer.primaryValue = text("PrimaryValue", 50.f, 26.f);
    viewer.secondaryStat = text("SecondaryStat", -10.f, 24.f);
    viewer.secondaryValue = text("SecondaryValue", -50.f, 26.f);
    viewer.setDescription = text("SetDescription", -130.f, 22.f);

    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -50.f}, {900.f, 70.f}),
                        {.text = Ui("CraftingTrees"), .fontSize = 46.f});
    Engine::CreateLabel(window, "Hint", RectTransform::At({0.5f, 0.f}, {0.f, 140.f}, {1400.f, 40.f}),
                        {.text = Ui("TreeViewHint"), .fontSize = 22.f, .color = Engine::Color{0.7f, 0.7f, 0.8f, 1.f}});
    Engine::WidgetStyle style;
    style.background = Engine::Color{0.26f, 0.22f, 0.42f, 1.f};
    style.fontSize = 30.f;
    Engine::Button& close = Engine::CreateButton(window, "Close", RectTransform::At({0.5f, 0.f}, {0.f, 70.f}, {260.f, 64.f}), Ui("Close"), style);
    close.onClick.AddListener([self] {
        if (CraftTreesScreen* s = self.get()) s->Hide();
    });
    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    // Cancelling takes the same path as the close button, so the HUD event is sent either way.
    keys.onCancel = [self] {
        if (CraftTreesScreen* s = self.get()) s->Hide();
    };
    // Only the window is switched off, once it is complete. The screen component sits on the
    // canvas object above it and can still take a Show call.
    window.SetActive(false);
    return canvas.object();
}

}  // namespace Duskreach
