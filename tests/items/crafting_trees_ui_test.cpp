/*
 * Covers the crafting tree viewer: its texts for stats and gear sets, how it moves over a tree,
 * and which taps choose a node. The text tests call static functions; the others share a fixture
 * with a tree larger than its mask and two nodes, one of them behind a blueprint. Show aims the
 * pan and zoom view at an item, world steps carry the glide, and a chosen node's item id comes out
 * through a static event.
 */
#include "items/crafting_trees_ui.h"

#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/pan_zoom_view.h"
#include "gear/gear_set_so.h"
#include "gear/gearing_manager.h"
#include "items/craft_tree_node.h"

#include <gtest/gtest.h>

namespace Duskreach::Crafting {
namespace {

using Engine::Vec2;

TEST(CraftingTreesMathTest, StatRanges) {
    EXPECT_EQ(CraftingTreesUI::FormatStatValue(1.f, 5.f, true), "+1.0% - +5.0%");
    // The plus sign is for values above zero only, so an upper end of 0 has none.
    EXPECT_EQ(CraftingTreesUI::FormatStatValue(-2.5f, 0.f, true), "-2.5% - 0.0%");
    // Without the percent flag the values are whole numbers with thousands separators and no sign.
    EXPECT_EQ(CraftingTreesUI::FormatStatValue(12.f, 1340.f, false), "12 - 1,340");
}

TEST(CraftingTreesSetTest, AGearsSetListsItsTiersOfTheGearsRarityALineEach) {
    Engine::World world;
    std::vector<Gear::GearSetSO> tiers(3);
    // Tiers 0 and 1 are Epic and need 2 and 4 pieces; tier 2 is Rare, needs 6, and must be missing
    // from the Epic text.
    for (int i = 0; i < 3; ++i) {
        tiers[i].gearSetType = Gear::GearSetType::AzureSet;
        tiers[i].rarity = i < 2 ? Gear::Rarity::Epic : Gear::Rarity::Rare;
        tiers[i].requiredPieces = 2 + 2 * i;
    }
    Gear::GearingManager& manager = Gear::GearingManager::Instance();
    manager.SetGearSets(tiers);
    EXPECT_EQ(CraftingTreesUI::SetDetails(Gear::GearSetType::AzureSet, Gear::Rarity::Epic),
              tiers[0].GetDescription() + "\n" + tiers[1].GetDescription() + "\n");
    EXPECT_EQ(CraftingTreesUI::SetDetails(Gear::GearSetType::AzureSet, Gear::Rarity::Legendary), "");
    EXPECT_EQ(CraftingTreesUI::SetDetails(Gear::GearSetType::ArcanumCalamity, Gear::Rarity::Epic), "");
    // The manager is shared, so the test's sets are taken out again.
    manager.SetGearSets({});
}

struct ViewerFixture : ::testing::Test {
    Engine::World world;
    CraftingTreesUI* viewer = nullptr;
    Foundation::PanZoomView* view = nullptr;
    CraftTreeNode* far = nullptr;
    CraftTreeNode* locked = nullptr;

    void SetUp() override {
        Engine::Object& root = world.CreateObject("Viewer");
        auto& mask = root.AddComponent<Engine::RectTransform>(Engine::RectTransformDef{.sizeDelta = {1920.f, 1080.f}});
        viewer = &root.AddComponent<CraftingTreesUI>();
        view = &root.AddComponent<Foundation::PanZoomView>();
        view->mask = &mask;
        view->smoothStep = 0.5f;
        viewer->view = view;
        Engine::Object& tree = world.CreateObject("Tree", &root);
        // Larger than the mask by 240 on the left and right and by 210 above and below, which is
        // the room for panning at scale 1.
        auto& treeRect = tree.AddComponent<Engine::RectTransform>(Engine::RectTransformDef{.sizeDelta = {2400.f, 1500.f}});
        viewer->craftTrees = {{Items::CraftTreeType::SwordTree, &treeRect}};
        far = &Node(tree, "IronSword", {150.f, 100.f});
        locked = &Node(tree, "GarnetRing", {0.f, 0.f});
        locked->requiresBlueprint = true;
        locked->blueprintId = "BlueprintGarnet";
        // Nobody owns a blueprint, so the node that requires one is locked. The hook is static and
        // is cleared in TearDown.
        CraftTreeNode::hasBlueprint = [](const std::string&) { return false; };
        world.Step(0.02f);
    }
    void TearDown() override { CraftTreeNode::hasBlueprint = nullptr; }

    // The fields are wired before the first world step, and the node's object is a child of the
    // tree, so its position is relative to the tree.
    CraftTreeNode& Node(Engine::Object& tree, const std::string& id, Vec2 at) {
        Engine::Object& o = world.CreateObject(id, &tree);
        auto& rect = o.AddComponent<Engine::RectTransform>(Engine::RectTransformDef{.anchoredPosition = at});
        auto& node = o.AddComponent<CraftTreeNode>();
        node.rect = &rect;
        node.itemId = id;
        node.nodeIcon = &o.AddComponent<Engine::Image>();
        return node;
    }
};

TEST_F(ViewerFixture, ShowingCentresTheItemAndTheGlideSnapsOnceClose) {
    viewer->Show("IronSword", Items::CraftTreeType::SwordTree);
    // To centre an item at 150, 100 the tree moves the opposite way, to -150, -100. Both values
    // lie within the room the tree has, so neither is cut short.
    EXPECT_NEAR(view->target().x, -150.f, 1e-3f);
    int frames = 0;
    // The cap makes a glide that never ends fail the check below instead of hanging the test.
    while (view->gliding() && frames < 200) {
        world.Step(0.02f);
        ++frames;
        if (view->gliding()) {
            const Vec2 p = view->position();
            // Compares squared distances: 0.01 is 0.1 squared. A frame that comes this close must
            // have ended the glide.
            EXPECT_GT((p.x + 150.f) * (p.x + 150.f) + (p.y + 100.f) * (p.y + 100.f), 0.01f) << "still gliding within 0.1";
        }
    }
    EXPECT_FALSE(view->gliding());
    // Exact values, since the snap sets the target itself.
    EXPECT_EQ(view->position().x, -150.f);
    EXPECT_EQ(view->position().y, -100.f);
}

TEST_F(ViewerFixture, ZoomStaysBetweenCoverAndOneAndAQuarter) {
    viewer->Show("IronSword", Items::CraftTreeType::SwordTree);
    view->Zoom(-5.f);
    // Covering the mask takes 1920 / 2400 = 0.8 across and 1080 / 1500 = 0.72 down, and the larger
    // one is the limit.
    EXPECT_FLOAT_EQ(view->scale(), 0.8f);
    view->Zoom(5.f);
    EXPECT_FLOAT_EQ(view->scale(), 1.25f);
}

TEST_F(ViewerFixture, AnUnownedBlueprintNodeShowsOnlyItsFrameAndTapsSelectNothing) {
    viewer->Show("IronSword", Items::CraftTreeType::SwordTree);
    std::vector<std::string> selected;
    Engine::Connection c = CraftTreeNode::OnCraftNodeSelected.Subscribe([&](const std::string& id) { selected.push_back(id); });
    // No step has run since Show, so no time has passed.
    far->SelectNode();
    EXPECT_TRUE(selected.empty()) << "taps in the first 0.1 s select nothing";
    // 0.6 s, well past the first 0.1 s, so from here that delay cannot be what stops a tap.
    for (int i = 0; i < 30; ++i) world.Step(0.02f);
    EXPECT_FALSE(locked->selectable());
    EXPECT_EQ(locked->nodeIcon->color().a, 0.f);
    locked->SelectNode();
    Foundation::GameStaticEvents::InvokeCanvasDraggingEvent(true);
    far->SelectNode();
    Foundation::GameStaticEvents::InvokeCanvasDraggingEvent(false);
    EXPECT_TRUE(selected.empty()) << "neither a locked node nor a tap ending a drag selects";
    // The same node now answers, which shows that the subscription works and the earlier silence
    // came from the rules.
    far->SelectNode();
    EXPECT_EQ(selected, (std::vector<std::string>{"IronSword"}));
}

}  // namespace
}  // namespace Duskreach::Crafting
