/*
 * Builds the ledger's entries once at start and from then on only shows or hides them. The rarity
 * filter switches single entries while the category tabs switch whole pages, so an entry is
 * visible when both let it through. Opening, closing and fading run as routines on unscaled time,
 * and the screen's own fade is held in one handle so that a new one replaces the one in progress.
 * FadeIn also serves as the way back from the workbench to the entry buttons.
 */
#include "crafting/crafter_ledger_ui.h"

#include "engine/flow/routine_scheduler.h"
#include "engine/text/localization.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "items/crafting_recipes_holder.h"

#include <algorithm>
#include <memory>

namespace Duskreach::Crafting {

using Foundation::GameStaticEvents;
using Foundation::UIActionType;

namespace {
void SetShown(const Engine::ObjectHandle& object, bool shown) {
    if (Engine::Object* o = object.get()) o->SetActive(shown);
}
}  // namespace

void CrafterLedgerUI::OnCreate() {
    if (!canvasGroup) canvasGroup = object().GetComponent<Engine::CanvasGroup>();
    // The options are stored as translated text, so a change of language has to build them again.
    Keep(Engine::Localization::LocaleChanged().Subscribe([this](const Engine::Locale&) { PopulateDropdownsWithEnumValues(); }));
}

void CrafterLedgerUI::OnStart() {
    PopulateDropdownsWithEnumValues();
    LoadRecipes();
}

// Null when no page has the category; CreateRecipeHolder then makes no entry for the recipe.
const CraftingLedger* CrafterLedgerUI::PageOf(Items::RecipeCategory category) const {
    for (const CraftingLedger& page : craftingLedgers)
        if (page.category == category) return &page;
    return nullptr;
}

void CrafterLedgerUI::LoadRecipes() {
    const Items::CraftingRecipesHolder* holder = Items::CraftingRecipesHolder::TryInstance();
    if (!holder) return;
    std::vector<std::shared_ptr<const Items::CraftingRecipeSO>> recipes = holder->CraftingRecipes();
    // Entries are made in this order: sub-category first, then rarity from low to high. The stable
    // sort keeps the holder's order for recipes equal in both.
    std::stable_sort(recipes.begin(), recipes.end(), [](const auto& a, const auto& b) {
        if (a->recipeSubCategory != b->recipeSubCategory) return a->recipeSubCategory < b->recipeSubCategory;
        return a->recipeRarity < b->recipeRarity;
    });
    for (const auto& recipe : recipes)
        if (recipe) CreateRecipeHolder(*recipe);
}

// Appends without looking for an existing entry, so running LoadRecipes a second time would list
// each recipe twice.
void CrafterLedgerUI::CreateRecipeHolder(const Items::CraftingRecipeSO& recipe) {
    const CraftingLedger* page = PageOf(recipe.recipeCategory);
    Engine::Object* parent = page ? page->parent.get() : nullptr;
    if (!parent || !recipeHolderPrefab) return;
    RecipeHolderUI& entry = recipeHolderPrefab(*parent);
    entry.InitializeRecipe(recipe);
    _recipeHolders.push_back(&entry);
}

void CrafterLedgerUI::OnRarityDropdownValueChanged(int selectedIndex) {
    // The cast needs the dropdown's options to stand in the order of the enum's values, counted
    // from 0; PopulateDropdownsWithEnumValues adds them in EnumNames order.
    FilterRecipesByRarity(static_cast<Gear::Rarity>(selectedIndex));
}

void CrafterLedgerUI::FilterRecipesByRarity(Gear::Rarity rarity) {
    for (const Engine::Handle<RecipeHolderUI>& holder : _recipeHolders)
        if (RecipeHolderUI* entry = holder.get())
            entry->object().SetActive(rarity == Gear::Rarity::None || (entry->Recipe && entry->Recipe->recipeRarity == rarity));
}

void CrafterLedgerUI::FilterByCategory(int categoryIndex) {
    for (const CraftingLedger& page : craftingLedgers) {
        // Index 0 is the tab for all categories; any other index must be the number of a
        // RecipeCategory value.
        const bool shown = categoryIndex == 0 || categoryIndex == static_cast<int>(page.category);
        SetShown(page.title, shown);
        SetShown(page.parent, shown);
    }
}

void CrafterLedgerUI::ClearFilters() {
    if (Engine::Dropdown* dropdown = rarityDropdown.get()) {
        // Set without notifying, because the filter is applied directly below and the listener
        // would only run it again.
        dropdown->SetValueWithoutNotify(static_cast<int>(Gear::Rarity::None));
        dropdown->RefreshShownValue();
    }
    FilterRecipesByRarity(Gear::Rarity::None);
    FilterByCategory(0);
}

RecipeHolderUI* CrafterLedgerUI::GetAnyRecipe() const {
    // Takes the first match in creation order. activeSelf respects the rarity filter but not the
    // tabs: an entry on a page hidden by FilterByCategory still counts.
    for (const Engine::Handle<RecipeHolderUI>& holder : _recipeHolders)
        if (RecipeHolderUI* entry = holder.get())
            if (entry->object().activeSelf() && entry->Recipe && entry->Recipe->recipeRarity >= Gear::Rarity::Uncommon) return entry;
    return nullptr;
}

void CrafterLedgerUI::PopulateDropdownsWithEnumValues() {
    Engine::Dropdown* dropdown = rarityDropdown.get();
    if (!dropdown) return;
    dropdown->ClearOptions();
    std::vector<std::string> options;
    for (std::string_view name : Engine::EnumNames<Gear::Rarity>::names)
        options.push_back(Foundation::Utils::Localized(name, "Table_Rarity"));
    dropdown->AddOptions(options);
    dropdown->SetValueWithoutNotify(static_cast<int>(Gear::Rarity::None));
    dropdown->RefreshShownValue();
}

void CrafterLedgerUI::OpenCraftWorkbench() {
    GameStaticEvents::InvokeUIActionEvent(UIActionType::OpenBenchwork);
    GameStaticEvents::InvokeGameEvent("CrafterCrafting");
    DisplayInteractionButtons(false);
    Engine::Routines::Start(*this, FadeInCrafter(this), {.segment = Engine::RoutineSegment::Unscaled});
}

// Takes a handle instead of using this, since the screen can be destroyed while the routine waits.
// Clicks stay blocked until the fade ends, so nothing on a half-visible bench can be pressed.
Engine::Routine CrafterLedgerUI::FadeInCrafter(Engine::Handle<CrafterLedgerUI> self) {
    Engine::CanvasGroup* bench = self ? self->crafterCanvasGroup.get() : nullptr;
    if (!bench) co_return;
    bench->object().SetActive(true);
    bench->blocksRaycasts = false;
    co_await Foundation::Utils::FadeCanvasGroup(self->crafterCanvasGroup, 0.25f, 1.f, -1.f, true);
    // The handles are resolved again after the wait; the pointer from before it may no longer be
    // valid.
    if (Engine::CanvasGroup* b = self ? self->crafterCanvasGroup.get() : nullptr) b->blocksRaycasts = true;
}

void CrafterLedgerUI::CloseCraftWorkbench() {
    if (Engine::CanvasGroup* bench = crafterCanvasGroup.get()) {
        bench->alpha = 0.f;
        bench->blocksRaycasts = false;
        bench->object().SetActive(false);
    }
}

bool CrafterLedgerUI::workbenchOpen() const {
    const Engine::CanvasGroup* bench = crafterCanvasGroup.get();
    // Asks for the state in the hierarchy, so a bench left active inside a hidden window does not
    // count as open.
    return bench && bench->object().activeInHierarchy();
}

void CrafterLedgerUI::DisplayInteractionButtons(bool display) {
    Engine::CanvasGroup* buttons = interactionButtons.get();
    if (!buttons) return;
    buttons->alpha = display ? 1.f : 0.f;
    buttons->blocksRaycasts = display;
    buttons->object().SetActive(display);
}

void CrafterLedgerUI::FadeIn() {
    // Stops a running FadeOut first; otherwise it would go on to switch off the window that is
    // being shown here.
    fade_.Kill();
    if (Engine::CanvasGroup* group = canvasGroup.get()) {
        group->object().SetActive(true);
        fade_ = Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(canvasGroup, kFadeSeconds, 1.f, -1.f, true),
                                        {.segment = Engine::RoutineSegment::Unscaled});
    }
    CloseCraftWorkbench();
    DisplayInteractionButtons(true);
}

void CrafterLedgerUI::Hide() {
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, FadeOut(this), {.segment = Engine::RoutineSegment::Unscaled});
}

Engine::Routine CrafterLedgerUI::FadeOut(Engine::Handle<CrafterLedgerUI> self) {
    // Raised when the fade begins, while the HUD is told only after it ends. If FadeIn kills the
    // routine in between, the hide call is not made and the window stays active.
    GameStaticEvents::InvokeUIActionEvent(UIActionType::CloseBenchwork);
    if (!self) co_return;
    co_await Foundation::Utils::FadeCanvasGroup(self->canvasGroup, kFadeSeconds, 0.f, -1.f, true);
    CrafterLedgerUI* s = self.get();
    if (!s) co_return;
    GameStaticEvents::InvokeHideHUD(s->hudCategory);
    if (Engine::CanvasGroup* group = s->canvasGroup.get()) group->object().SetActive(false);
}

}  // namespace Duskreach::Crafting
