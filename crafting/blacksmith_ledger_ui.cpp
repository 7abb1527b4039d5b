/*
 * Runs the blacksmith's screen on top of the shared crafter ledger: the recipe entries with their
 * gear set filter, and three areas, the workbench, the gear refiner and the material window.
 * Opening the workbench closes the refiner and the other way round, while the material window lies
 * over a dimmed workbench that takes no input. Each fade has a routine handle that is killed
 * before a new one starts, so two fades do not pull at the same alpha. Static game events open and
 * close the material window.
 */
#include "crafting/blacksmith_ledger_ui.h"

#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "items/crafting_recipes_holder.h"
#include "items/equipable_gear.h"
#include "items/items.h"

namespace Duskreach::Crafting {

using Foundation::GameStaticEvents;
using Foundation::UIActionType;

namespace {

// The callback runs only when the fade has finished. Killing the routine midway drops it, so
// whoever kills a fade must set the end state or start another fade.
Engine::Routine FadeThen(Engine::Handle<Engine::CanvasGroup> group, float seconds, float alpha, std::function<void()> then) {
    co_await Foundation::Utils::FadeCanvasGroup(group, seconds, alpha, -1.f, true);
    if (then) then();
}

void BlockInput(const Engine::Handle<Engine::CanvasGroup>& group, bool blocks) {
    if (Engine::CanvasGroup* g = group.get()) g->blocksRaycasts = blocks;
}

}  // namespace

void BlacksmithLedgerUI::OnCreate() {
    CrafterLedgerUI::OnCreate();
    // For the whole life of the screen, hidden or not.
    Keep(GameStaticEvents::OnShowRecipeTree.Subscribe(this, &BlacksmithLedgerUI::ShowRecipeTree));
    Keep(GameStaticEvents::OnGearMaterialSelect.Subscribe(this, &BlacksmithLedgerUI::StaticEvents_OnCraftMaterialSelect));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &BlacksmithLedgerUI::OnGameEventHandler));
    Keep(GameStaticEvents::OnBlueprintAcquired.Subscribe(this, &BlacksmithLedgerUI::OnBlueprintAcquiredEventHandler));
}

void BlacksmithLedgerUI::OnStart() {
    CrafterLedgerUI::OnStart();
    if (Engine::CanvasGroup* g = matsSelectCanvasGroup.get()) g->alpha = 0.f;
    // The window starts both transparent and switched off, the state FadeOutMatsSelectUI also ends
    // in.
    if (CraftMaterialSelectionUI* m = matsSelectUI.get()) m->object().SetActive(false);
}

void BlacksmithLedgerUI::LoadRecipes() {
    const Items::CraftingRecipesHolder* holder = Items::CraftingRecipesHolder::TryInstance();
    // Without a holder the ledger and its entries stay as they are.
    if (!holder) return;
    ledger_.LoadRecipes(holder->BlacksmithRecipes());
    // Counting restarts at the front, so each loaded recipe gets its entry.
    made_ = 0;
    MakeNewEntries();
}

void BlacksmithLedgerUI::MakeNewEntries() {
    const auto& entries = ledger_.entries();
    // made_ is the number of ledger entries that already have a holder. With 12 made and a
    // thirteenth appended, the loop runs once, for index 12; with nothing appended it does not
    // run.
    for (; made_ < entries.size(); ++made_) CreateRecipeHolder(*entries[made_].recipe);
}

void BlacksmithLedgerUI::OnBlueprintAcquiredEventHandler(const std::string&) {
    // The ledger heard the acquisition first (it subscribed when the screen was made) and
    // appended the recipe if it had none for it; the entry follows at the end of its page.
    MakeNewEntries();
}

void BlacksmithLedgerUI::PopulateDropdownsWithEnumValues() {
    CrafterLedgerUI::PopulateDropdownsWithEnumValues();
    Engine::Dropdown* dropdown = setDropdown.get();
    if (!dropdown) return;
    dropdown->ClearOptions();
    std::vector<std::string> options;
    // Options follow the order of gearSetTypes, because the selected index is later used directly
    // as an index into that list.
    for (Gear::GearSetType set : gearSetTypes) options.push_back(Foundation::Utils::Localized(Gear::GearSetTypeName(set), "Table_GearSets"));
    dropdown->AddOptions(options);
    // Set without notice, so filling the list does not set off the filter.
    dropdown->SetValueWithoutNotify(0);
    dropdown->RefreshShownValue();
}

void BlacksmithLedgerUI::OnGearSetDropdownValueChanged(int selectedIndex) {
    // Guards the index below against a negative or too large selection.
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(gearSetTypes.size())) return;
    FilterByGearSet(gearSetTypes[static_cast<std::size_t>(selectedIndex)]);
}

void BlacksmithLedgerUI::FilterByGearSet(Gear::GearSetType gearSet) {
    for (const Engine::Handle<RecipeHolderUI>& holder : recipeHolders()) {
        RecipeHolderUI* entry = holder.get();
        if (!entry || !entry->Recipe) continue;
        // None stands for no filter and shows each entry that has a recipe. For another set, an
        // entry whose result is not gear keeps the state it had.
        if (gearSet == Gear::GearSetType::None) {
            entry->object().SetActive(true);
        } else if (const auto gear = Items::Items::TryGetGear(entry->Recipe->resultId)) {
            entry->object().SetActive(gear->gearSet == static_cast<int>(gearSet));
        }
    }
}

void BlacksmithLedgerUI::ClearFilters() {
    if (Engine::Dropdown* dropdown = setDropdown.get()) {
        dropdown->SetValueWithoutNotify(0);
        dropdown->RefreshShownValue();
    }
    // Called directly, as the silent reset of the dropdown above does not trigger it.
    FilterByGearSet(Gear::GearSetType::None);
    CrafterLedgerUI::ClearFilters();
}

// Returns the first uncommon weapon entry that is switched on itself, so one hidden by a filter is
// not picked. The result is null when none fits.
RecipeHolderUI* BlacksmithLedgerUI::GetAnyRecipe() const {
    for (const Engine::Handle<RecipeHolderUI>& holder : recipeHolders())
        if (RecipeHolderUI* entry = holder.get())
            if (entry->object().activeSelf() && entry->Recipe && entry->Recipe->recipeCategory == Items::RecipeCategory::Weapon &&
                entry->Recipe->recipeRarity == Gear::Rarity::Uncommon)
                return entry;
    return nullptr;
}

void BlacksmithLedgerUI::OpenCraftWorkbench() {
    GameStaticEvents::InvokeUIActionEvent(UIActionType::OpenBenchwork);
    GameStaticEvents::InvokeGameEvent("BlacksmithCrafting");
    // Ends the refiner at once, so the two areas are not shown over each other while the workbench
    // fades in.
    CloseGearRefiner();
    DisplayInteractionButtons(false);
    // Unscaled time lets the fade run even while game time is slowed or stopped.
    Engine::Routines::Start(*this, FadeInCrafter(this), {.segment = Engine::RoutineSegment::Unscaled});
    FadeOutMatsSelectUI();
}

void BlacksmithLedgerUI::OpenGearRefiner() {
    GameStaticEvents::InvokeUIActionEvent(UIActionType::OpenBenchwork);
    GameStaticEvents::InvokeGameEvent("BlacksmithRefining");
    CloseCraftWorkbench();
    DisplayInteractionButtons(false);
    Engine::CanvasGroup* area = refinerCanvasGroup.get();
    if (!area) return;
    area->object().SetActive(true);
    // No clicks until the fade is done; the callback below turns them on again.
    area->blocksRaycasts = false;
    if (Items::GearRefinerUI* refiner = gearRefinerUI.get()) refiner->DisplayRefiner();
    refinerFade_.Kill();
    // The callback captures a handle, as the area may be destroyed before the fade ends.
    Engine::Handle<Engine::CanvasGroup> group = area;
    refinerFade_ = Engine::Routines::Start(*this, FadeThen(group, kAreaFadeSeconds, 1.f, [group] { BlockInput(group, true); }),
                                           {.segment = Engine::RoutineSegment::Unscaled});
}

void BlacksmithLedgerUI::CloseGearRefiner() {
    // Killed first, or a running fade would raise the alpha again after it is set to 0.
    refinerFade_.Kill();
    if (Engine::CanvasGroup* area = refinerCanvasGroup.get()) {
        area->alpha = 0.f;
        area->object().SetActive(false);
    }
}

void BlacksmithLedgerUI::CloseCraftWorkbench() {
    CrafterLedgerUI::CloseCraftWorkbench();
    FadeOutMatsSelectUI();
}

void BlacksmithLedgerUI::FadeIn() {
    CrafterLedgerUI::FadeIn();
    CloseGearRefiner();
}

void BlacksmithLedgerUI::Hide() {
    // The screen fades out at once, so the material window goes without its own fade.
    matsFade_.Kill();
    if (Engine::CanvasGroup* g = matsSelectCanvasGroup.get()) g->alpha = 0.f;
    if (CraftMaterialSelectionUI* m = matsSelectUI.get()) m->object().SetActive(false);
    CrafterLedgerUI::Hide();
}

void BlacksmithLedgerUI::StaticEvents_OnCraftMaterialSelect(const Items::CraftingRecipeSO* recipe) {
    // The recipe is set while the window may still be hidden, so it opens with the right one.
    if (CraftMaterialSelectionUI* m = matsSelectUI.get()) m->SetRecipe(recipe);
    BlockInput(crafterCanvasGroup, false);
    FadeWorkbench(kDimmedAlpha);
    FadeInMatsSelectUI();
}

void BlacksmithLedgerUI::FadeWorkbench(float alpha) {
    // Dimming and brightening share this handle, so the last request wins from whatever alpha was
    // reached.
    benchFade_.Kill();
    if (!crafterCanvasGroup) return;
    benchFade_ = Engine::Routines::Start(*this, FadeThen(crafterCanvasGroup, kAreaFadeSeconds, alpha, {}),
                                         {.segment = Engine::RoutineSegment::Unscaled});
}

void BlacksmithLedgerUI::FadeInMatsSelectUI() {
    CraftMaterialSelectionUI* m = matsSelectUI.get();
    if (!m) return;
    m->object().SetActive(true);
    // A fade-out still under way would switch the window off again when it ended.
    matsFade_.Kill();
    matsFade_ = Engine::Routines::Start(*this, FadeThen(matsSelectCanvasGroup, kAreaFadeSeconds, 1.f, {}),
                                        {.segment = Engine::RoutineSegment::Unscaled});
}

void BlacksmithLedgerUI::FadeOutMatsSelectUI() {
    matsFade_.Kill();
    CraftMaterialSelectionUI* m = matsSelectUI.get();
    Engine::Handle<Engine::CanvasGroup> bench = crafterCanvasGroup;
    // With no window showing there is nothing to fade, so the end state is set at once and the
    // workbench gets its input back.
    if (!m || !m->object().activeSelf()) {
        if (Engine::CanvasGroup* g = matsSelectCanvasGroup.get()) g->alpha = 0.f;
        BlockInput(bench, true);
        return;
    }
    Engine::Handle<CraftMaterialSelectionUI> window = m;
    matsFade_ = Engine::Routines::Start(*this, FadeThen(matsSelectCanvasGroup, kAreaFadeSeconds, 0.f, [window, bench] {
                                            if (CraftMaterialSelectionUI* w = window.get()) w->object().SetActive(false);
                                            // On this path input returns only after the window has
                                            // faded and been switched off.
                                            BlockInput(bench, true);
                                        }),
                                        {.segment = Engine::RoutineSegment::Unscaled});
}

void BlacksmithLedgerUI::OnGameEventHandler(std::string_view gameEvent) {
    if (gameEvent != CraftMaterialSelectionUI::kCloseEvent) return;
    FadeOutMatsSelectUI();
    FadeWorkbench(1.f);
    // Closing by the event gives input back at once, without waiting for the fade started above.
    BlockInput(crafterCanvasGroup, true);
}

void BlacksmithLedgerUI::ShowRecipeTree(const Items::CraftingRecipeSO* recipe) {
    if (!recipe) return;
    if (recipe->craftTreeType == Items::CraftTreeType::None) {
        Engine::Log::Info("No crafting tree for this recipe.");
        return;
    }
    // The tree opens only if the result is a known item and a showTree callback has been set;
    // otherwise the call does nothing.
    if (Items::Items::TryGetItem(recipe->resultId) && showTree) showTree(recipe->resultId, recipe->craftTreeType);
}

bool BlacksmithLedgerUI::matsSelectOpen() const {
    const CraftMaterialSelectionUI* m = matsSelectUI.get();
    // Tests the whole hierarchy, so a window left on under a hidden screen does not count as open.
    return m && m->object().activeInHierarchy();
}

bool BlacksmithLedgerUI::refinerOpen() const {
    const Engine::CanvasGroup* area = refinerCanvasGroup.get();
    return area && area->object().activeInHierarchy();
}

}  // namespace Duskreach::Crafting
