#pragma once
// The craft trees viewer of the town built in code from the "CraftTrees" asset: each tree a
// large chart of gear nodes joined by lines, a details panel, and a row of tree tabs. The
// pattern board and the blacksmith's window open it; CraftTreesScreen::ShowTree opens it on a
// recipe's tree.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "items/crafting_recipe_so.h"
#include "ui/i_hud_displayable.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class Image;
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
    // One tab per tree, opening it on its first node.
    struct Tab {
        Items::CraftTreeType type = Items::CraftTreeType::None;
        std::string firstItem;
        Engine::Handle<Engine::Image> background;
    };
    std::vector<Tab> tabs;
    // What the switcher's Show opens: the first tree on its first node.
    Items::CraftTreeType firstTree = Items::CraftTreeType::None;
    std::string firstItem;

    void ShowTree(const std::string& itemId, Items::CraftTreeType type);
    Items::CraftTreeType shownTree() const { return shown_; }
    void Show() override { ShowTree(firstItem, firstTree); }
    void Hide() override;
    UI::HudCategory GetCategory() const override { return UI::HudCategory::CraftingTrees; }

private:
    Items::CraftTreeType shown_ = Items::CraftTreeType::None;
};

Engine::Object& BuildCraftTreesScreen(Engine::Object& parent);

}  // namespace Duskreach
