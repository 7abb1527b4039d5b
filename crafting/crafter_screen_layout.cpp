/*
 * Builds the crafter's and the blacksmith's screens in code, both through BuildLedgerScreen, which
 * differs by page list, by a gear flag and by the component the caller makes. The window holds two
 * alternatives: the entry buttons, and the workbench with its tabs, rarity filter, scrolling pages
 * and details panel. Widgets are created first and then handed to the screen or details component,
 * whose methods the buttons call. The page list and entry factory must be in place before the
 * screen starts, as its recipes are loaded then. The result is returned hidden, ready for Show.
 */
#include "crafting/crafter_screen_layout.h"

#include "crafting/craft_details.h"
#include "crafting/craft_material_ui.h"
#include "crafting/crafter_ledger_ui.h"
#include "crafting/recipe_holder_ui.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/screen_builders.h"

#include <functional>
#include <span>
#include <string>

namespace Duskreach::Crafting {

namespace {

using Engine::Color;
using Engine::Object;
using Engine::RectTransform;
using Engine::Vec2;
using Items::RecipeCategory;

using Foundation::ScreenBuild::AddButton;
using Foundation::ScreenBuild::Square;
using Foundation::ScreenBuild::Style;
using Foundation::ScreenBuild::Ui;

}  // namespace

// Gives a slot its frame and, inside it, its icon. The frame sits 8 units in from the left edge of
// its parent, centred vertically, and the icon is 10 units smaller each way: a size of 56 gives an
// icon of 46.
void SlotLook(UI::ItemSlotUI& slot, Object& on, float size) {
    const Engine::RectTransformDef at{.anchorMin = {0.f, 0.5f}, .anchorMax = {0.f, 0.5f}, .pivot = {0.f, 0.5f},
                                      .anchoredPosition = {8.f, 0.f}, .sizeDelta = {size, size}};
    slot.frame = &Square(on, "Frame", at, Color::White());
    Engine::Image& frame = *slot.frame;
    slot.icon = &Square(frame.object(), "Icon", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {size - 10.f, size - 10.f}), Color::White());
    // Comes last because the slot needs its frame and icon assigned before it can be put into its
    // empty state.
    slot.Clear();
}

namespace {

// The key is used twice: as the text key for the tab and the heading, and as the suffix of the
// names of the tab, title and list objects. It should therefore be unique within a list.
struct Page {
    RecipeCategory category;
    const char* key;
};
// The order here is the order of the tabs from left to right and of the pages in the scroll view.
constexpr Page kCrafterPages[] = {{RecipeCategory::Material, "Category_Material"}, {RecipeCategory::Alloy, "Category_Alloy"},
                                  {RecipeCategory::Essence, "Category_Essence"},   {RecipeCategory::MagicDust, "Category_MagicDust"},
                                  {RecipeCategory::GemStone, "Category_GemStone"}, {RecipeCategory::Utility, "Category_Utility"}};
// The blacksmith's pages name the gear slots.
constexpr Page kBlacksmithPages[] = {{RecipeCategory::Weapon, "Weapon"},     {RecipeCategory::Armor, "Slot_Gear_Armor"},
                                     {RecipeCategory::Circlet, "Circlet"},   {RecipeCategory::Belt, "Belt"},
                                     {RecipeCategory::Necklace, "Necklace"}, {RecipeCategory::Bracer, "Bracer"},
                                     {RecipeCategory::Ring, "Ring"}};

// Makes one ledger entry, a button that carries the recipe component on the same object. It has no
// recipe yet: CreateRecipeHolder calls InitializeRecipe right after it gets the entry back.
RecipeHolderUI& MakeEntry(Object& parent) {
    Engine::Button& button = Engine::CreateButton(parent, "Recipe", RectTransform::At({0.f, 1.f}, {0.f, 0.f}, {280.f, 72.f}), "",
                                                  Style({0.2f, 0.19f, 0.3f, 1.f}, 22.f));
    Object& o = button.object();
    RecipeHolderUI& entry = o.AddComponent<RecipeHolderUI>();
    entry.highlightImage = &Square(o, "Highlight", {.anchorMin = {0.f, 0.f}, .anchorMax = {1.f, 0.f}, .pivot = {0.5f, 0.f},
                                                    .sizeDelta = {0.f, 6.f}}, entry.defaultColor);
    SlotLook(entry, o, 56.f);
    // Stretched over the entry but 80 units narrower and shifted right by 37, which leaves room
    // for the 56 wide slot that starts 8 units from the left edge.
    entry.nameText = &Engine::CreateLabel(o, "Name", {.anchorMin = {0.f, 0.f}, .anchorMax = {1.f, 1.f}, .anchoredPosition = {37.f, 0.f},
                                                      .sizeDelta = {-80.f, 0.f}},
                                          {.fontSize = 22.f, .alignment = Engine::TextAnchor::MiddleLeft});
    // Created after the slot and the name and stretched over the whole entry, so that it can
    // darken all of them at once.
    entry.overlayImage = &Square(o, "Overlay", RectTransform::Stretch(), {0.f, 0.f, 0.f, 0.5f}).object();
    button.onClick.AddListener(Foundation::ScreenBuild::Call(entry, &RecipeHolderUI::OnRecipeSelected));
    return entry;
}

// Builds the panel for the chosen recipe and fills in the handles of its CraftDetails. With gear
// set it differs in three ways: the request type, the method behind the craft button, and an extra
// button for the recipe tree. The panel's own group starts at alpha 0, separate from the group of
// the bench around it.
CraftDetails& BuildDetails(Object& bench, bool gear) {
    Engine::World& world = bench.world();
    Engine::Image& panel = Engine::CreatePanel(bench, "CraftDetails", RectTransform::At({0.5f, 0.5f}, {470.f, -40.f}, {860.f, 860.f}),
                                               {0.12f, 0.11f, 0.19f, 1.f});
    Object& p = panel.object();
    p.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    CraftDetails& details = p.AddComponent<CraftDetails>();
    if (gear) details.requestType = Meta::RequestType::SmithRequest;
    // Binds an operation to this panel, so each button below states only what it does with the
    // CraftDetails.
    auto call = [&details](auto op) { return Foundation::ScreenBuild::Call(details, std::move(op)); };
    const Engine::WidgetStyle small = Style({0.28f, 0.24f, 0.44f, 1.f}, 26.f);

    Object& result = world.CreateObject("Result", &p);
    result.AddComponent<RectTransform>(RectTransform::At({0.5f, 1.f}, {-330.f, -90.f}, {150.f, 130.f}));
    UI::ItemSlotUI& slot = result.AddComponent<UI::ItemSlotUI>();
    SlotLook(slot, result, 120.f);
    details.craftResultIcon = &slot;
    details.sparkles = &Engine::CreateLabel(result, "Sparkles", RectTransform::At({1.f, 1.f}, {-10.f, -10.f}, {40.f, 40.f}),
                                            {.text = "*", .fontSize = 40.f, .color = {1.f, 0.9f, 0.4f, 1.f}}).object();
    details.craftResultName = &Engine::CreateLabel(p, "Name", RectTransform::At({0.5f, 1.f}, {90.f, -60.f}, {640.f, 60.f}),
                                                   {.fontSize = 36.f, .alignment = Engine::TextAnchor::MiddleLeft});
    details.craftResultDescription = &Engine::CreateLabel(p, "Description", RectTransform::At({0.5f, 1.f}, {90.f, -140.f}, {640.f, 100.f}),
                                                          {.fontSize = 22.f, .alignment = Engine::TextAnchor::UpperLeft});

    // The material set selector.
    Object& alternatives = world.CreateObject("Alternatives", &p);
    alternatives.AddComponent<RectTransform>(RectTransform::At({0.5f, 1.f}, {0.f, -235.f}, {800.f, 60.f}));
    Engine::CreateLabel(alternatives, "Label", RectTransform::At({0.5f, 0.5f}, {-230.f, 0.f}, {300.f, 56.f}),
                        {.text = Ui("Alternative"), .fontSize = 26.f});
    // The two arrows pass just a direction, -1 or 1; no range is checked here, so
    // ModifyAlternative gets the step as it is.
    AddButton(alternatives, "PreviousSet", {-20.f, 0.f}, {70.f, 56.f}, "<", small, call([](CraftDetails& d) { d.ModifyAlternative(-1); }));
    details.alternativeNr = &Engine::CreateLabel(alternatives, "Number", RectTransform::At({0.5f, 0.5f}, {60.f, 0.f}, {80.f, 56.f}),
                                                 {.text = "0", .fontSize = 30.f});
    AddButton(alternatives, "NextSet", {140.f, 0.f}, {70.f, 56.f}, ">", small, call([](CraftDetails& d) { d.ModifyAlternative(1); }));
    // The whole selector is handed over as one object, label, arrows and number together.
    details.alternativesConfig = &alternatives;

    // The material rows.
    for (int i = 0; i < 4; ++i) {
        // Rows are 76 units apart and 68 high, which leaves a gap of 8; their offsets run -320,
        // -396, -472 and -548. They are pushed in the same order, so index 0 of craftMaterials is
        // the top row.
        Engine::Image& rowPanel = Engine::CreatePanel(p, "Material" + std::to_string(i),
                                                      RectTransform::At({0.5f, 1.f}, {0.f, -320.f - 76.f * static_cast<float>(i)}, {760.f, 68.f}),
                                                      {0.18f, 0.17f, 0.27f, 1.f});
        Object& row = rowPanel.object();
        CraftMaterialUI& material = row.AddComponent<CraftMaterialUI>();
        SlotLook(material, row, 56.f);
        material.materialName = &Engine::CreateLabel(row, "Name", RectTransform::At({0.5f, 0.5f}, {-60.f, 0.f}, {440.f, 60.f}),
                                                     {.fontSize = 24.f, .alignment = Engine::TextAnchor::MiddleLeft});
        material.quantityRequiredText = &Engine::CreateLabel(row, "Quantity", RectTransform::At({1.f, 0.5f}, {-90.f, 0.f}, {160.f, 60.f}),
                                                             {.fontSize = 26.f});
        // SetCraftingMaterial turns this red tint on when the material is short. It needs the
        // image itself, not the object, because it switches the image's enabled flag.
        material.overlay = &Square(row, "Short", RectTransform::Stretch(), {0.5f, 0.f, 0.f, 0.3f});
        details.craftMaterials.push_back(&material);
    }

    // Quantity, cost and the commands.
    Object& quantity = world.CreateObject("Quantity", &p);
    quantity.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.f}, {0.f, 250.f}, {800.f, 64.f}));
    // The two arrays are read by the same index and must keep equal lengths. For i = 0 the button
    // is named "Step-10", stands at -330 and changes the quantity by -10.
    const std::pair<const char*, int> steps[] = {{"-10", -10}, {"-1", -1}, {"+1", 1}, {"+10", 10}};
    const float xs[] = {-330.f, -220.f, 220.f, 330.f};
    for (int i = 0; i < 4; ++i) {
        const int step = steps[i].second;
        // The step is captured by value, as the click comes long after the loop variable is gone.
        AddButton(quantity, std::string("Step") + steps[i].first, {xs[i], 0.f}, {100.f, 60.f}, steps[i].first, small,
                  call([step](CraftDetails& d) { d.ModifyCraftQuantity(step); }));
    }
    details.craftResultQuantity = &Engine::CreateLabel(quantity, "Count", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {300.f, 60.f}),
                                                       {.fontSize = 30.f});
    Engine::CreateLabel(p, "CostLabel", RectTransform::At({0.5f, 0.f}, {-200.f, 170.f}, {200.f, 56.f}),
                        {.text = Ui("CraftCost"), .fontSize = 28.f});
    details.craftCost = &Engine::CreateLabel(p, "Cost", RectTransform::At({0.5f, 0.f}, {0.f, 170.f}, {240.f, 56.f}),
                                             {.text = "0", .fontSize = 32.f, .color = {1.f, 0.8f, 0.21f, 1.f}});
    // The same gold the Cost label is created with; change both together, or the label starts in a
    // colour other than the panel's default.
    details.defaultColor = {1.f, 0.8f, 0.21f, 1.f};
    Engine::Button& craft = AddButton(p, "CraftButton", {-200.f, -360.f}, {280.f, 76.f}, Ui("Craft"), Style({0.26f, 0.4f, 0.24f, 1.f}, 32.f),
                                      call([gear](CraftDetails& d) {
                                          // The flag is fixed when the screen is built, so one
                                          // panel keeps to one kind of request for its whole life.
                                          if (gear) d.RaiseCraftGearRequest();
                                          else d.RaiseCraftRequest();
                                      }));
    details.overlay = &Square(craft.object(), "Overlay", RectTransform::Stretch(), {0.f, 0.f, 0.f, 0.55f}).object();
    // Adding and removing share one position and size, so these two buttons cover each other
    // exactly and one has to be hidden while the other is in use.
    details.addWishlist = &AddButton(p, "AddWishlist", {180.f, -360.f}, {280.f, 76.f}, Ui("AddWishlist"), small,
                                     call([](CraftDetails& d) { d.AddToWishlist(); })).object();
    details.removeWishlist = &AddButton(p, "RemoveWishlist", {180.f, -360.f}, {280.f, 76.f}, Ui("RemoveWishlist"), small,
                                        call([](CraftDetails& d) { d.RemoveFromWishlist(); })).object();
    // The crafter's panel leaves this handle unset, so code that uses it must allow for null.
    if (gear)
        details.showCraftTreeButton = &AddButton(p, "ShowCraftTree", {290.f, -60.f}, {200.f, 56.f}, Ui("ShowCraftTree"), small,
                                                 call([](CraftDetails& d) { d.ShowRecipeTree(); })).object();
    return details;
}

}  // namespace

namespace {

// The shared builder. The name is the prefix of the canvas and screen objects and also the text
// key of the title; make adds the screen component to the object it is given, so a caller can
// supply a derived class while the wiring stays the same.
CrafterLedgerUI& BuildLedgerScreen(Object& parent, const std::string& name, std::span<const Page> pageList, bool gear,
                                   const std::function<CrafterLedgerUI&(Object&)>& make) {
    Engine::World& world = parent.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, name + "Canvas", 40);
    canvas.object().SetParent(&parent, false);
    CrafterLedgerUI& screen = make(world.CreateObject(name + "Screen", &canvas.object()));
    // Used by the dropdown listener, which needs the selected index and so does not go through
    // call.
    Engine::Handle<CrafterLedgerUI> self = &screen;
    auto call = [&screen](auto op) { return Foundation::ScreenBuild::Call(screen, std::move(op)); };

    Engine::Image& panel = Engine::CreatePanel(canvas.object(), "CrafterWindow", RectTransform::Stretch(), {0.08f, 0.08f, 0.13f, 1.f});
    Object& window = panel.object();
    // The group belongs to the window, not to the screen's object. Fading out therefore switches
    // off only the window, and the object that carries the component stays active.
    screen.canvasGroup = &window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -56.f}, {900.f, 80.f}), {.text = Ui(name), .fontSize = 52.f});
    const Engine::WidgetStyle tabStyle = Style({0.3f, 0.25f, 0.45f, 1.f}, 26.f);

    // The entry buttons.
    Object& entries = world.CreateObject("InteractionButtons", &window);
    entries.AddComponent<RectTransform>(RectTransform::Stretch());
    screen.interactionButtons = &entries.AddComponent<Engine::CanvasGroup>();
    Engine::Button& workbench = AddButton(entries, "Workbench", {0.f, 60.f}, {420.f, 90.f}, Ui("Workbench"), Style({0.26f, 0.4f, 0.24f, 1.f}, 36.f),
                                          call([](CrafterLedgerUI& s) { s.OpenCraftWorkbench(); }));
    AddButton(entries, "Close", {0.f, -60.f}, {420.f, 90.f}, Ui("Close"), tabStyle, call([](CrafterLedgerUI& s) { s.Hide(); }));

    // The workbench.
    Object& bench = world.CreateObject("Workbench", &window);
    bench.AddComponent<RectTransform>(RectTransform::Stretch());
    screen.crafterCanvasGroup = &bench.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    // Category 0 is what FilterByCategory takes as all pages.
    AddButton(bench, "TabAll", {-860.f + 70.f, 400.f}, {130.f, 56.f}, Ui("AllCategories"), tabStyle,
              call([](CrafterLedgerUI& s) { s.FilterByCategory(0); }));
    for (std::size_t i = 0; i < pageList.size(); ++i) {
        const int category = static_cast<int>(pageList[i].category);
        // More than six tabs get narrower ones to fit the row. Six are 130 wide at steps of 140,
        // from -650 to 50; the blacksmith's seven are 100 wide at steps of 106, from -650 to -14.
        const float width = pageList.size() > 6 ? 100.f : 130.f;
        AddButton(bench, std::string("Tab") + pageList[i].key, {-860.f + 210.f + (width + (pageList.size() > 6 ? 6.f : 10.f)) * static_cast<float>(i), 400.f}, {width, 56.f},
                  Ui(pageList[i].key), Style({0.3f, 0.25f, 0.45f, 1.f}, 20.f),
                  call([category](CrafterLedgerUI& s) { s.FilterByCategory(category); }));
    }
    Engine::Dropdown& rarity = Engine::CreateDropdown(bench, "RarityFilter", RectTransform::At({0.5f, 0.5f}, {-230.f, 330.f}, {260.f, 56.f}),
                                                      {.fontSize = 24.f}, tabStyle);
    rarity.onValueChanged.AddListener([self](int index) {
        // The handle is resolved at each change, so an event that arrives after the screen is gone
        // does nothing.
        if (CrafterLedgerUI* s = self.get()) s->OnRarityDropdownValueChanged(index);
    });
    screen.rarityDropdown = &rarity;
    AddButton(bench, "ClearFilters", {-500.f, 330.f}, {220.f, 56.f}, Ui("ClearFilters"), tabStyle,
              call([](CrafterLedgerUI& s) { s.ClearFilters(); }));

    Engine::ScrollRect& pages = Engine::CreateScrollView(bench, "Pages", RectTransform::At({0.5f, 0.5f}, {-480.f, -60.f}, {900.f, 700.f}));
    Object& content = pages.content()->object();
    for (const Page& page : pageList) {
        const RecipeCategory category = page.category;
        // Heading and list are separate siblings in the scroll content, added in turn, so each
        // heading stands before its own list. Both go into the ledger record because
        // FilterByCategory has to hide them together.
        Object& title = world.CreateObject(std::string("Title") + page.key, &content);
        title.AddComponent<RectTransform>(Engine::RectTransformDef{.sizeDelta = {0.f, 44.f}});
        title.AddComponent<Engine::Text>(Engine::TextDef{.text = Ui(page.key), .fontSize = 28.f,
                                                         .color = {1.f, 0.85f, 0.45f, 1.f}, .alignment = Engine::TextAnchor::MiddleLeft});
        Object& list = world.CreateObject(std::string("Page") + page.key, &content);
        list.AddComponent<RectTransform>(Engine::RectTransformDef{.sizeDelta = {0.f, 80.f}});
        // Three cells of 284 with two gaps of 8 take 868 units, which fits the 900 wide view. The
        // list starts 80 high and is set to fit its content as entries are added.
        list.AddComponent<Engine::LayoutGroup>(Engine::LayoutGroupDef{.axis = Engine::LayoutAxis::Grid, .spacing = 8.f,
                                                                      .cellSize = {284.f, 72.f}, .columns = 3, .fitContent = true});
        screen.craftingLedgers.push_back({.category = category, .title = &title, .parent = &list});
    }
    // Without this factory CreateRecipeHolder returns early and the pages stay empty.
    screen.recipeHolderPrefab = [](Object& page) -> RecipeHolderUI& { return MakeEntry(page); };

    // Placed under the bench, so the panel appears and disappears with it. The returned reference
    // is not kept; FindCraftDetails looks the panel up when it is needed.
    BuildDetails(bench, gear);
    // Back goes one level up: FadeIn closes the bench and brings the entry buttons back. The Close
    // button beside it hides the whole screen.
    AddButton(bench, "Back", {-700.f, -480.f}, {220.f, 64.f}, Ui("Back"), tabStyle, call([](CrafterLedgerUI& s) { s.FadeIn(); }));
    AddButton(bench, "CloseBench", {-460.f, -480.f}, {220.f, 64.f}, Ui("Close"), tabStyle, call([](CrafterLedgerUI& s) { s.Hide(); }));

    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.firstFocus = &workbench;
    keys.onCancel = call([](CrafterLedgerUI& s) {
        // Cancel follows the same levels as the buttons: from the bench to the entry buttons, and
        // from there out of the screen.
        if (s.workbenchOpen()) s.FadeIn();
        else s.Hide();
    });
    // Both are switched off only after everything is wired. FadeIn turns the window on, and
    // FadeInCrafter the bench, so the screen opens on its entry buttons.
    bench.SetActive(false);
    window.SetActive(false);
    return screen;
}

}  // namespace

// Uses the base component and the six material pages; without the gear flag the details panel
// keeps its default request type.
CrafterLedgerUI& BuildCrafterScreen(Object& parent) {
    return BuildLedgerScreen(parent, "Crafter", kCrafterPages, false,
                             [](Object& o) -> CrafterLedgerUI& { return o.AddComponent<CrafterLedgerUI>(); });
}

// The caller chooses the component through make, which has to add it to the object passed in and
// return it. It is called once, during this call.
CrafterLedgerUI& BuildGearLedgerScreen(Object& parent, const std::function<CrafterLedgerUI&(Object&)>& make) {
    return BuildLedgerScreen(parent, "Blacksmith", kBlacksmithPages, true, make);
}

// The search starts at the window and includes inactive objects, which it must, as the window and
// bench are inactive until opened. Null if the screen has no group or no panel under it.
CraftDetails* FindCraftDetails(CrafterLedgerUI& screen) {
    Engine::CanvasGroup* group = screen.canvasGroup.get();
    return group ? group->object().GetComponentInChildren<CraftDetails>(true) : nullptr;
}

}  // namespace Duskreach::Crafting
