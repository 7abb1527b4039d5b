#pragma once
// The craft trees viewer of the town built in code from the "CraftTrees" asset: each tree a
// large chart of gear nodes joined by lines, a details panel, and a row of tree tabs. The
// blacksmith opens it on a recipe's tree through CraftTreesScreen::ShowTree.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "items/crafting_recipe_so.h"
#include "ui/i_hud_displayable.h"

#include <string>

namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Crafting {
class CraftingTreesUI;
}

namespace Duskreach {

class CraftTreesScreen : public Engine::Component, public UI::IHUDisplayable {
public:
    static constexpr const char* kAssetAddress = "CraftTrees";
    Engine::Handle<Crafting::CraftingTreesUI> viewer;
    // What the switcher's Show opens: the first tree on its first node.
    Items::CraftTreeType firstTree = Items::CraftTreeType::None;
    std::string firstItem;

    void ShowTree(const std::string& itemId, Items::CraftTreeType type);
    void Show() override { ShowTree(firstItem, firstTree); }
    void Hide() override;
    UI::HudCategory GetCategory() const override { return UI::HudCategory::CraftingTrees; }
};

Engine::Object& BuildCraftTreesScreen(Engine::Object& parent);

}  // namespace Duskreach
