// The shipped craft trees against the shipped blacksmith recipes: every recipe that names a tree
// is a node of that tree, locked behind the recipe's own blueprint, and every node is a gear
// piece the item database knows.
#include "assembly/craft_trees_screen.h"

#include "engine/assets/assets.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/world.h"
#include "items/craft_tree_node.h"
#include "items/crafting_recipe_so.h"
#include "items/crafting_trees_ui.h"
#include "items/equipable_gear.h"
#include "items/items.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Duskreach {
namespace {

// Builds the screen under a bare root object and checks it in two passes. The first walks the
// viewer's trees and indexes their nodes by tree type and item id, checking on the way that each
// id resolves to gear. The second loads the blacksmith recipes and looks each result up in that
// index, so it relies on the first having filled it. Errors logged meanwhile fail the test at the
// end.
TEST(CraftTreesScreenTest, EveryTreeOfARecipeHoldsItsResultAndEveryNodeIsGear) {
    Engine::Assets::Reset();
    Items::Items::Init();
    Testing::LogCapture log(Engine::LogLevel::Error);
    Engine::World world;
    Engine::Object& root = world.CreateObject("Town");
    root.AddComponent<Engine::RectTransform>();
    Engine::Object& built = BuildCraftTreesScreen(root);
    const Crafting::CraftingTreesUI* viewer = built.GetComponent<CraftTreesScreen>()->viewer.get();
    ASSERT_NE(viewer, nullptr);

    std::map<Items::CraftTreeType, std::map<std::string, const Crafting::CraftTreeNode*>> trees;
    for (const auto& tree : viewer->craftTrees) {
        ASSERT_TRUE(tree.craftTreeRect);
        ASSERT_FALSE(trees.count(tree.craftTreeType)) << "one tree per kind";
        auto& nodes = trees[tree.craftTreeType];
        for (const Crafting::CraftTreeNode* node : tree.craftTreeRect->object().GetComponentsInChildren<Crafting::CraftTreeNode>(true)) {
            EXPECT_TRUE(Items::Items::TryGetGear(node->itemId)) << node->itemId << " is no gear piece";
            // Keyed by item id: should two nodes of a tree share an id, the later one is compared
            // with the recipe below.
            nodes[node->itemId] = node;
        }
    }
    int recipes = 0;
    for (const std::string& address : Engine::Assets::AddressesWithLabel("BlacksmithRecipes")) {
        const auto recipe = Engine::Assets::Load(address).As<Items::CraftingRecipeSO>();
        ASSERT_TRUE(recipe) << address;
        if (recipe->craftTreeType == Items::CraftTreeType::None) continue;
        ++recipes;
        // Checked before indexing, since operator[] on the map would quietly add an empty tree for
        // an unknown type.
        ASSERT_TRUE(trees.count(recipe->craftTreeType)) << recipe->name << " names a tree that is not drawn";
        const auto& nodes = trees[recipe->craftTreeType];
        const auto node = nodes.find(recipe->resultId);
        ASSERT_NE(node, nodes.end()) << recipe->resultId << " is missing from its tree";
        EXPECT_EQ(node->second->requiresBlueprint, recipe->requiresBlueprint) << recipe->resultId;
        EXPECT_EQ(node->second->blueprintId, recipe->requiresBlueprint ? recipe->blueprintId : "") << recipe->resultId;
    }
    // Without this, a label that matched no recipe, or only recipes of type None, would skip the
    // checks above and pass.
    EXPECT_GT(recipes, 0);
    for (const auto& e : log.entries()) ADD_FAILURE() << e.message;
}

}  // namespace
}  // namespace Duskreach
