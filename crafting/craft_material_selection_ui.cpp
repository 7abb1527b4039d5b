/*
 * Lets the player pick which owned gear pieces a recipe will consume, then crafts with them.
 * SetRecipe splits the recipe into gear and plain materials and lists the owned pieces on the
 * grid. Clicking a piece arrives as a static event that records its id and slot index, and Add or
 * Remove then moves it between the grid and its requirement slot. The choices live in
 * _selectedGearMats, one piece id per gear id, and both the craft button and the final craft read
 * them. A successful craft clears the choices and redraws the grid.
 */
#include "crafting/craft_material_selection_ui.h"

#include "engine/core/log.h"
#include "engine/text/localization.h"
#include "foundation/ads/ads_manager.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "gear/gear_instance.h"
#include "gear/gearing_manager.h"
#include "items/crafting_manager.h"
#include "items/equipable_gear.h"
#include "items/items.h"
#include "meta/rozuvov_currency.h"

#include <algorithm>
#include <fmt/format.h>

namespace Duskreach::Crafting {

using Foundation::GameStaticEvents;
using Foundation::UIActionType;

namespace {
constexpr const char* kGold = "#F1BD43";

std::string Ui(std::string_view key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

// Falls back from the localized name to itemName and then to ItemID, so the result is blank only
// if the item has none of them.
std::string LocalName(const Items::InventoryUnit& item) {
    std::string name;
    if (!item.nameKey.table.empty() && !item.nameKey.entry.empty()) name = Engine::Localization::GetString(item.nameKey.table, item.nameKey.entry);
    if (name.empty()) name = item.itemName.empty() ? item.ItemID : item.itemName;
    return name;
}

// Ignores a missing text, so a layout may leave optional labels out; BuildMaterialSelection sets
// no stat labels, for example.
void SetText(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.get()) t->SetText(value);
}

// A rolled stat has no value to show before the piece exists, so a note that it is decided on
// acquisition takes its place. A stat without progression levels gives an empty text.
std::string StatText(const Items::GearStatProgression& progression, bool rolled) {
    if (rolled) return Ui("DefOnAcquisition");
    if (progression.progressionLevels.empty()) return "";
    return Foundation::GetStatText(progression.stat, progression.isPercentageOnUI);
}
}  // namespace

void CraftMaterialSelectionUI::OnCreate() { FindGrid(); }

// The grid is every slot under gridRoot, found once; a window built in code names its root
// after it adds this component, so the search also runs when the window is first used.
void CraftMaterialSelectionUI::FindGrid() {
    // The search is marked done only after a root is present, so an early call without one costs
    // nothing and a later call can still succeed. Once it has run, slots added under the root are
    // not picked up.
    if (_gridFound || !gridRoot) return;
    _gridFound = true;
    for (GearMaterialUI* slot : gridRoot.get()->GetComponentsInChildren<GearMaterialUI>(true)) _gearMatGrid.emplace_back(slot);
    ClearAllSlots();
}

// Finds the grid before anything can refer to a slot, then subscribes and resets the selection.
void CraftMaterialSelectionUI::OnEnable() {
    FindGrid();
    Keep(GameStaticEvents::OnGearInstanceSelected.Subscribe(this, &CraftMaterialSelectionUI::StaticEvents_OnGearInstanceMatSelected));
    Keep(GameStaticEvents::OnCraftSuccess.Subscribe(this, &CraftMaterialSelectionUI::StaticEvents_OnCraftSuccess));
    // Raised after subscribing so that this window's own handler gets it too and drops the piece
    // selected last time; other listeners hear that nothing is selected.
    GameStaticEvents::InvokeGearInstanceSelectedEvent(nullptr, -1);
    UpdateButtonState("");
}

// Clears the whole grid regardless of _filledSlots, unlike the redraw in DisplayGearMatsOnGrid,
// which clears just the slots counted as filled.
void CraftMaterialSelectionUI::ClearAllSlots() {
    for (const Engine::Handle<GearMaterialUI>& slot : _gearMatGrid)
        if (GearMaterialUI* s = slot.get()) s->Clear(true);
    _filledSlots = 0;
}

// Starts over for a recipe: earlier choices are dropped and the grid, requirements and buttons are
// rebuilt. A null recipe leaves both material lists empty.
void CraftMaterialSelectionUI::SetRecipe(const Items::CraftingRecipeSO* recipe) {
    FindGrid();
    _recipe = recipe;
    _requiredGearMats.clear();
    _craftingMaterials.clear();
    if (recipe)
        for (const Items::CraftingMaterial& material : recipe->craftingMaterials) {
            // A material whose id resolves to gear has to be chosen piece by piece, and the rest
            // are plain counted materials. The two lists feed different rows in
            // DisplayRequirements.
            if (auto gear = Items::Items::TryGetGear(material.materialId)) _requiredGearMats.push_back(std::move(gear));
            else _craftingMaterials.push_back(material);
        }
    _selectedGearMats.clear();
    _selectedGearMat.clear();
    _selectedIndex = -1;
    DisplayGearMatsOnGrid();
    DisplayRequirements();
    SetRecipeDetails();
    UpdateButtonState("");
}

// Fills the grid from slot 0 with the owned pieces of the required gears. With two pieces of the
// first gear and one of the second, slots 0 to 2 are used and _filledSlots ends at 3.
void CraftMaterialSelectionUI::DisplayGearMatsOnGrid() {
    // Old contents go before the managers are checked, so if one is missing the grid is left empty
    // and not stale.
    for (int i = 0; i < _filledSlots; ++i)
        if (GearMaterialUI* s = GridSlot(i)) s->Clear(true);
    _filledSlots = 0;
    const Items::CraftingManager* crafting = Items::CraftingManager::Instance();
    const Gear::GearingManager* gear = Gear::GearingManager::TryInstance();
    if (!crafting || !gear) return;
    const int size = static_cast<int>(_gearMatGrid.size());
    // Each required gear once, in recipe order, even when the recipe lists it twice.
    std::vector<std::string> seen;
    for (const auto& required : _requiredGearMats) {
        if (std::find(seen.begin(), seen.end(), required->ItemID) != seen.end()) continue;
        seen.push_back(required->ItemID);
        for (const std::string& id : crafting->PiecesOf(required->ItemID)) {
            // Pieces beyond the last slot are not listed, and gears earlier in the recipe take
            // slots first.
            if (_filledSlots >= size) return;
            auto it = gear->acquiredGears.find(id);
            if (it == gear->acquiredGears.end()) {
                // A piece the crafting manager knows but the gearing manager lacks is skipped
                // without using up a slot, so the grid has no holes.
                Engine::Log::Warning("Gear instance with instanceId {} not found in acquiredGears dictionary.", id);
                continue;
            }
            // The slot is told its own index along with the piece. That index is what later lets a
            // chosen piece return to the same place.
            if (GearMaterialUI* s = GridSlot(_filledSlots)) s->Display(it->second, _filledSlots);
            ++_filledSlots;
        }
    }
}

void CraftMaterialSelectionUI::DisplayRequirements() {
    for (std::size_t i = 0; i < craftMaterialRequirements.size(); ++i)
        if (CraftMaterialUI* row = craftMaterialRequirements[i].get()) {
            // The amounts are for one craft, because this window makes a single item at a time.
            if (i < _craftingMaterials.size()) row->SetCraftingMaterial(_craftingMaterials[i], 1);
            else row->SetCraftingMaterial(std::nullopt, 0);
        }
    // Index -1 marks a requirement that holds no piece from the grid; AddGearInstance tests for it
    // before sending a piece back. Slots without a required gear receive null.
    for (std::size_t i = 0; i < gearMaterialRequirements.size(); ++i)
        if (GearMaterialUI* slot = gearMaterialRequirements[i].get())
            slot->DisplayRequirements(i < _requiredGearMats.size() ? _requiredGearMats[i].get() : nullptr, -1);
}

void CraftMaterialSelectionUI::SetRecipeDetails() {
    if (!_recipe) return;
    const auto item = Items::Items::TryGetItem(_recipe->resultId);
    if (!item) return;
    if (UI::ItemSlotUI* slot = resultIcon.get()) {
        slot->SetItemUI(item.get());
        // The frame is coloured after SetItemUI so that the recipe's rarity has the last word over
        // whatever the item display put there.
        if (Engine::Image* frame = slot->frame.get()) frame->SetColor(Foundation::GetRarityColor(_recipe->recipeRarity));
    }
    SetText(resultName, LocalName(*item));
    std::string description;
    if (!item->descriptionKey.table.empty() && !item->descriptionKey.entry.empty())
        description = Engine::Localization::GetString(item->descriptionKey.table, item->descriptionKey.entry);
    SetText(resultDescription, description);
    if (Engine::Object* s = sparkles.get()) s->SetActive(_recipe->recipeRarity > Gear::Rarity::Epic);
    const auto gear = Items::Items::TryGetGear(_recipe->resultId);
    // A result that is not gear has no stats, so both texts are blanked and do not keep those of
    // an earlier recipe.
    SetText(gearPrimaryStat, gear ? StatText(gear->primaryStatProgression, gear->randomizePrimaryStat) : "");
    SetText(gearSecondaryStat, gear ? StatText(gear->secondaryStatProgression, gear->randomizeSecondaryStat) : "");
    if (Engine::Text* cost = craftCost.get()) {
        const Economy::RozuvovCurrency* wallet = Economy::RozuvovCurrency::TryInstance();
        cost->SetText(std::to_string(_recipe->recipeCost));
        // Without a wallet the cost is drawn as unaffordable, in line with UpdateCraftButton,
        // which also refuses then.
        cost->SetColor(wallet && wallet->CanAfford(_recipe->recipeCost) ? defaultColor : insufficientColor);
    }
    UpdateCraftButton();
}

// Looks for a choice under each required gear id. A recipe without gear requirements passes, since
// all_of is true for an empty list.
bool CraftMaterialSelectionUI::RequirementsFilled() const {
    return std::all_of(_requiredGearMats.begin(), _requiredGearMats.end(),
                       [this](const auto& gear) { return _selectedGearMats.contains(gear->ItemID); });
}

// The button works only when materials, Rozuvov and gear choices are all in place; a missing
// manager or wallet also turns it off. It must be refreshed whenever a choice changes, as adding
// and removing do.
void CraftMaterialSelectionUI::UpdateCraftButton() {
    Engine::Button* button = craftButton.get();
    if (!button) return;
    const Items::CraftingManager* crafting = Items::CraftingManager::Instance();
    const Economy::RozuvovCurrency* wallet = Economy::RozuvovCurrency::TryInstance();
    button->SetInteractable(_recipe && crafting && crafting->CanCraft(*_recipe, 1) && wallet && wallet->CanAfford(_recipe->recipeCost) &&
                            RequirementsFilled());
}

// Choices are keyed by gear, so finding a piece means searching the values. An empty id means no
// selection and is never chosen.
bool CraftMaterialSelectionUI::IsChosen(std::string_view instanceId) const {
    if (instanceId.empty()) return false;
    return std::any_of(_selectedGearMats.begin(), _selectedGearMats.end(), [&](const auto& choice) { return choice.second == instanceId; });
}

// A null instance clears the selection. The index is kept beside the id because the piece itself
// does not say which grid slot it came from.
void CraftMaterialSelectionUI::StaticEvents_OnGearInstanceMatSelected(Gear::GearInstance* instance, int index) {
    _selectedGearMat = instance ? instance->gearInstanceGuid : std::string();
    _selectedIndex = index;
    UpdateButtonState(_selectedGearMat);
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Select);
}

// Add and Remove are opposites: a piece not yet chosen can be added and a chosen one removed. An
// empty id leaves Add enabled, which is harmless because AddGearInstance returns when nothing is
// selected.
void CraftMaterialSelectionUI::UpdateButtonState(const std::string& gearInstanceId) {
    const bool chosen = IsChosen(gearInstanceId);
    if (Engine::Button* add = addInstance.get()) add->SetInteractable(!chosen);
    if (Engine::Button* remove = removeInstance.get()) remove->SetInteractable(chosen);
}

// Returns null when no requirement matches, which AddGearInstance takes as a sign that the recipe
// has no use for the piece.
GearMaterialUI* CraftMaterialSelectionUI::RequirementFor(const std::string& gearId) const {
    for (const Engine::Handle<GearMaterialUI>& slot : gearMaterialRequirements)
        if (GearMaterialUI* s = slot.get(); s && s->MatchingGearId(gearId)) return s;
    return nullptr;
}

// Accepts an out-of-range index, including the -1 used for no slot, and returns null, so callers
// can pass a stored index without checking it first.
GearMaterialUI* CraftMaterialSelectionUI::GridSlot(int index) const {
    if (index < 0 || index >= static_cast<int>(_gearMatGrid.size())) return nullptr;
    return _gearMatGrid[static_cast<std::size_t>(index)].get();
}

// Moves the selected piece from the grid to the requirement for its gear. All lookups come first,
// so a piece that is gone, lacks gear data or is not required leaves the choices untouched.
void CraftMaterialSelectionUI::AddGearInstance() {
    Gear::GearingManager* gear = Gear::GearingManager::TryInstance();
    if (_selectedGearMat.empty() || _selectedIndex < 0 || !gear) return;
    auto piece = gear->acquiredGears.find(_selectedGearMat);
    if (piece == gear->acquiredGears.end() || !piece->second.gear) return;
    const std::string gearId = piece->second.gear->itemId;
    GearMaterialUI* requirement = RequirementFor(gearId);
    if (!requirement) return;
    // A piece already chosen for this gear goes back to the grid slot it came from.
    if (auto chosen = _selectedGearMats.find(gearId); chosen != _selectedGearMats.end() && requirement->GetIndex() != -1) {
        // The old index is read from the requirement before GearSelected passes it the new one. If
        // the piece from slot 2 was chosen and slot 5 holds another of the same gear, adding the
        // latter shows the first in slot 2 again, clears slot 5 and gives the requirement index 5.
        auto back = gear->acquiredGears.find(chosen->second);
        if (GearMaterialUI* slot = GridSlot(requirement->GetIndex()); slot && back != gear->acquiredGears.end())
            slot->Display(back->second, requirement->GetIndex());
    }
    // Assigning by gear id replaces an earlier choice, so a gear has at most one chosen piece.
    _selectedGearMats[gearId] = _selectedGearMat;
    if (GearMaterialUI* slot = GridSlot(_selectedIndex)) slot->Clear(false);
    requirement->GearSelected(piece->second, _selectedIndex);
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Move);
    // The piece stays selected after the move, so the buttons flip and it can be taken back
    // straight away.
    UpdateButtonState(_selectedGearMat);
    UpdateCraftButton();
}

// Undoes AddGearInstance for the selected piece. It relies on UpdateButtonState offering Remove
// only for a chosen piece.
void CraftMaterialSelectionUI::RemoveGearInstance() {
    Gear::GearingManager* gear = Gear::GearingManager::TryInstance();
    if (_selectedGearMat.empty() || !gear) return;
    auto piece = gear->acquiredGears.find(_selectedGearMat);
    if (piece == gear->acquiredGears.end() || !piece->second.gear) return;
    const std::string gearId = piece->second.gear->itemId;
    if (auto chosen = _selectedGearMats.find(gearId); chosen != _selectedGearMats.end() && chosen->second == _selectedGearMat)
        _selectedGearMats.erase(chosen);
    // The piece returns to the slot given by _selectedIndex, so the selection event must carry the
    // piece's grid index even while it sits in a requirement slot.
    if (GearMaterialUI* slot = GridSlot(_selectedIndex)) slot->Display(piece->second, _selectedIndex);
    if (GearMaterialUI* requirement = RequirementFor(gearId)) requirement->GearUnselected();
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Move);
    UpdateButtonState(_selectedGearMat);
    UpdateCraftButton();
}

std::string CraftMaterialSelectionUI::ResultName() const {
    const auto item = _recipe ? Items::Items::TryGetItem(_recipe->resultId) : nullptr;
    return item ? LocalName(*item) : std::string();
}

// Asks for confirmation without crafting. The test here catches just the case of no choice at all;
// whether each requirement has its piece is settled by the state of the craft button.
void CraftMaterialSelectionUI::RaiseCraftRequest() {
    if (_selectedGearMats.empty()) {
        GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage, Ui("PlsSelectGearMat"));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    if (!_recipe || !Items::Items::TryGetItem(_recipe->resultId)) return;
    GameStaticEvents::InvokeRequestMessageEvent(requestType, fmt::format("{}\n<color={}>{}?</color>", Ui("Craft"), kGold, ResultName()));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
}

// Lists the pieces in the order of the recipe's requirements and leaves out gears that have no
// choice yet.
std::vector<std::string> CraftMaterialSelectionUI::ChosenPieces() const {
    std::vector<std::string> pieces;
    for (const auto& required : _requiredGearMats)
        if (auto it = _selectedGearMats.find(required->ItemID); it != _selectedGearMats.end()) pieces.push_back(it->second);
    return pieces;
}

// Shared by the paid craft and the rewarded one, which differ only in the manager call. The result
// must resolve to gear, otherwise the failure is reported and nothing is consumed.
void CraftMaterialSelectionUI::Craft(bool paid) {
    Items::CraftingManager* crafting = Items::CraftingManager::Instance();
    const auto gear = _recipe ? Items::Items::TryGetGear(_recipe->resultId) : nullptr;
    if (!crafting || !gear) {
        DisplayCannotCraftGear();
        return;
    }
    // The pieces are copied before crafting because reporting success clears _selectedGearMats
    // through the craft event.
    const std::vector<std::string> pieces = ChosenPieces();
    const bool made = paid ? crafting->CraftGear(*_recipe, pieces) : crafting->NoFeesGearCraft(*_recipe, pieces);
    if (made) DisplayGearCrafted(gear->ItemID);
    else DisplayCannotCraftGear();
}

void CraftMaterialSelectionUI::CraftGear() { Craft(true); }

void CraftMaterialSelectionUI::CraftGearWithNoFees() {
    if (!_recipe) return;
    Engine::Handle<CraftMaterialSelectionUI> self = this;
    Foundation::AdsManager::Instance().ShowRewardedVideo(
        "craft-gear",
        [self] {
            // The handle guards against a window that went away during the video. Craft reads the
            // recipe and choices as they stand when the reward arrives.
            if (CraftMaterialSelectionUI* s = self.get()) s->Craft(false);
        },
        [] {
            GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
            Foundation::AdsManager::Instance().PopupMessage(Ui("LoadAdError"));
        });
}

void CraftMaterialSelectionUI::DisplayGearCrafted(const std::string&) {
    const std::string text = fmt::format("<color={}>{}</color>\n{}", kGold, ResultName(), Ui("Crafted"));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Success);
    // This event also reaches the window's own handler while it is subscribed, so the spent pieces
    // leave the grid before the message is requested.
    GameStaticEvents::InvokeCraftSuccessEvent(_recipe, 1);
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage, text);
}

// Stays silent when there is no recipe or its result is unknown, since the message would have no
// name to show.
void CraftMaterialSelectionUI::DisplayCannotCraftGear() {
    if (!_recipe || !Items::Items::TryGetItem(_recipe->resultId)) return;
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage,
                                                fmt::format("{}\n<color={}>{}</color>", Ui("CannotCraft"), kGold, ResultName()));
}

// The window does not hide itself; it raises an event and leaves closing to whoever listens, so
// the Close button and the cancel key take the same path.
void CraftMaterialSelectionUI::CloseWindow() { GameStaticEvents::InvokeGameEvent(kCloseEvent); }

// Reacts to any craft, whatever the recipe, because another craft may have used the same stock.
// The recipe stays set, so the player can go again with new pieces.
void CraftMaterialSelectionUI::StaticEvents_OnCraftSuccess(const Items::CraftingRecipeSO*, int) {
    _selectedGearMats.clear();
    _selectedGearMat.clear();
    _selectedIndex = -1;
    DisplayGearMatsOnGrid();
    DisplayRequirements();
    UpdateButtonState("");
    // Comes after the choices are cleared, because it ends by refreshing the craft button, which
    // must see that the gear requirements are open again.
    SetRecipeDetails();
}

}  // namespace Duskreach::Crafting
