/*
 * Drives the recipe panel from a selection event to a finished craft. A selected recipe is copied
 * into a working set of materials and a cost per craft, which stepping through the alternatives
 * replaces, and SetRecipeDetails repaints the panel from that state. Crafting takes two steps: a
 * Raise method checks and asks for confirmation, then CraftItem or CraftItemWithNoFees does the
 * work and reports the outcome. Code that changes the recipe, set or count must call
 * SetRecipeDetails afterwards, or the panel keeps showing the old numbers.
 */
#include "crafting/craft_details.h"

#include "engine/core/time.h"
#include "engine/text/localization.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/ads/ads_manager.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/quantity_stepper.h"
#include "foundation/shared/utils.h"
#include "items/crafting_manager.h"
#include "items/crafting_recipes_holder.h"
#include "items/items.h"
#include "meta/rozuvov_currency.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Duskreach::Crafting {

using Foundation::GameStaticEvents;
using Foundation::UIActionType;

namespace {
std::string Ui(std::string_view key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

// Returns an empty string without a lookup when the table or entry is missing, which lets
// LocalName fall back to other names.
std::string LocalText(const Foundation::LocalizedStringRef& key) {
    if (key.table.empty() || key.entry.empty()) return {};
    return Engine::Localization::GetString(key.table, key.entry);
}

// The localized name without the grade.
std::string LocalName(const Items::InventoryUnit& item) {
    // The fallback order is localized name, then itemName, then the raw ItemID, so an untranslated
    // item still shows something.
    std::string name = LocalText(item.nameKey);
    if (name.empty()) name = item.itemName.empty() ? item.ItemID : item.itemName;
    return name;
}

// Does nothing when the object is absent. Panels rely on this for parts they do not have, such as
// the craft tree button outside the blacksmith's.
void SetShown(const Engine::ObjectHandle& object, bool shown) {
    if (Engine::Object* o = object.get()) o->SetActive(shown);
}
}  // namespace

void CraftDetails::OnCreate() { _canvasGroup = object().GetComponent<Engine::CanvasGroup>(); }

// Each time the panel is enabled it starts transparent with a count of 1, and clearing _hasFaded
// lets the next selected recipe fade it in again.
void CraftDetails::OnEnable() {
    selected_ = GameStaticEvents::OnRecipeSelected.Subscribe(this, &CraftDetails::OnRecipeSelected);
    if (Engine::CanvasGroup* group = _canvasGroup.get()) group->alpha = 0.f;
    _hasFaded = false;
    _quantityToCraft = 1;
}

void CraftDetails::OnStart() { SetDefaultValues(); }

void CraftDetails::OnRecipeSelected(const Items::CraftingRecipeSO* recipe) {
    if (!recipe) return;
    _recipe = recipe;
    _quantityToCraft = 1;
    // -1 stands for the recipe's own materials. It has to be set before the call below, which
    // moves relative to the current position; a step of 0 then loads the base set.
    _alternative = -1;
    SetAlternativeRecipe(0);
    SetRecipeDetails();
    if (!_hasFaded) {
        _hasFaded = true;
        // The fade runs once per enabling, so moving between recipes does not make the panel
        // flicker. The unscaled segment keeps it running when game time is slowed or paused.
        Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(_canvasGroup, 0.2f, 1.f, -1.f, true),
                                {.segment = Engine::RoutineSegment::Unscaled});
    }
}

// The upper limit comes from the materials of the set in use, not from the recipe's own list, so
// it can differ between alternatives.
void CraftDetails::ModifyCraftQuantity(int quantity) {
    const Items::CraftingManager* crafting = Items::CraftingManager::Instance();
    if (!_recipe || !crafting) return;
    Foundation::StepQuantity(*this, &CraftDetails::_quantityToCraft, &CraftDetails::SetRecipeDetails, quantity,
                             crafting->GetMaxCraftableQuantity(_craftMats));
}

// The argument is a step, such as 1 or -1, and not an index. The count is kept when the set
// changes; if the new materials do not cover it, the overlay appears and RaiseCraftRequest
// refuses.
void CraftDetails::ModifyAlternative(int alt) {
    if (!_recipe) return;
    SetAlternativeRecipe(alt);
    SetRecipeDetails();
}

// Moves to another material set and loads its materials and cost into _craftMats and _craftCost.
// It does not repaint the materials or cost, so callers follow it with SetRecipeDetails.
void CraftDetails::SetAlternativeRecipe(int alt) {
    if (!_recipe) return;
    const int n = static_cast<int>(_recipe->alternativeRecipes.size());
    if (n == 0) {
        SetShown(alternativesConfig, false);
        _alternative = -1;
        _craftMats = _recipe->craftingMaterials;
        _craftCost = _recipe->recipeCost;
        return;
    }
    // Positions run from -1 (the recipe's own set) to n - 1 and stop at both ends without
    // wrapping. With two alternatives, stepping up from 1 gives 2, clamped back to 1; stepping
    // down from 0 gives -1, the base set.
    _alternative = std::clamp(_alternative + alt, -1, n - 1);
    if (_alternative < 0) {
        _craftMats = _recipe->craftingMaterials;
        _craftCost = _recipe->recipeCost;
    } else {
        const Items::AlternativeRecipe& set = _recipe->alternativeRecipes[static_cast<std::size_t>(_alternative)];
        _craftMats = set.craftingMaterials;
        _craftCost = set.cost;
    }
    // The player sees 0 for the base set and 1 for the first alternative.
    if (Engine::Text* text = alternativeNr.get()) text->SetText(std::to_string(_alternative + 1));
    SetShown(alternativesConfig, true);
}

void CraftDetails::SetRecipeDetails() {
    if (!_recipe) return;
    SetBasicInfo();
    SetCraftCost();
    const Items::CraftingManager* crafting = Items::CraftingManager::Instance();
    // CanCraft is given materials and a count but not the cost; a shortage of Rozuvov shows in the
    // colour set by SetCraftCost. Without a crafting manager the overlay stays up.
    SetShown(overlay, !(crafting && crafting->CanCraft(_craftMats, _quantityToCraft)));
    SetCraftingMaterials();
    SetWishlistButtons();
    SetShown(showCraftTreeButton, _recipe->craftTreeType != Items::CraftTreeType::None);
}

void CraftDetails::SetBasicInfo() {
    const auto item = Items::Items::TryGetItem(_recipe->resultId);
    if (!item) return;
    if (UI::ItemSlotUI* slot = craftResultIcon.get()) slot->SetItemUI(item.get());
    std::string name = LocalName(*item);
    // This number is what one craft yields, while the text below counts crafts. A recipe yielding
    // 5, set to 2 crafts, shows x5 after the name and x2 after the craft label.
    if (_recipe->quantity > 1) name = fmt::format("{} x{}", name, _recipe->quantity);
    if (Engine::Text* text = craftResultName.get()) text->SetText(name);
    if (Engine::Text* text = craftResultDescription.get()) text->SetText(LocalText(item->descriptionKey));
    if (Engine::Text* text = craftResultQuantity.get()) text->SetText(fmt::format("{} x{}", Ui("Craft"), _quantityToCraft));
    // Relies on the order of the Rarity values: Epic itself gets no sparkles.
    SetShown(sparkles, _recipe->recipeRarity > Gear::Rarity::Epic);
}

void CraftDetails::SetCraftCost() {
    // With a cost of 150 and 3 crafts this is 450. A balance of 400 turns the text to the warning
    // colour, and exactly 450 keeps the default.
    const int cost = _craftCost * _quantityToCraft;
    Engine::Text* text = craftCost.get();
    if (!text) return;
    text->SetText(std::to_string(cost));
    const Economy::RozuvovCurrency* wallet = Economy::RozuvovCurrency::TryInstance();
    // A missing wallet counts as a balance of 0, so a free recipe still keeps the default colour.
    const int balance = wallet ? wallet->Rozuvov : 0;
    text->SetColor(balance < cost ? insufficientRozuvovlColor : defaultColor);
}

// Rows past the end of the current set are emptied, which removes leftovers when a shorter set
// follows a longer one.
void CraftDetails::SetCraftingMaterials() {
    for (std::size_t i = 0; i < craftMaterials.size(); ++i) {
        CraftMaterialUI* row = craftMaterials[i].get();
        if (!row) continue;
        if (i < _craftMats.size()) row->SetCraftingMaterial(_craftMats[i], _quantityToCraft);
        else row->SetCraftingMaterial(std::nullopt, 0);
    }
}

// Exactly one of the two buttons is asked to show. With no recipe holder the recipe counts as not
// listed, so the add button is the one.
void CraftDetails::SetWishlistButtons() {
    const Items::CraftingRecipesHolder* holder = Items::CraftingRecipesHolder::TryInstance();
    const bool listed = holder && _recipe && holder->IsRecipeWishlisted(*_recipe);
    SetShown(addWishlist, !listed);
    SetShown(removeWishlist, listed);
}

// Puts the panel in its resting state before a recipe is chosen: blank texts, a cost of 0 and the
// overlay up.
void CraftDetails::SetDefaultValues() {
    if (UI::ItemSlotUI* slot = craftResultIcon.get()) slot->Clear();
    for (const Engine::Handle<Engine::Text>& text : {craftResultName, craftResultDescription, craftResultQuantity})
        if (Engine::Text* t = text.get()) t->SetText("");
    SetShown(sparkles, false);
    SetShown(showCraftTreeButton, false);
    SetShown(overlay, true);
    if (Engine::Text* t = craftCost.get()) {
        t->SetText("0");
        t->SetColor(defaultColor);
    }
    if (!_recipe) {
        for (const Engine::Handle<CraftMaterialUI>& row : craftMaterials)
            if (CraftMaterialUI* r = row.get()) r->SetCraftingMaterial(std::nullopt, 0);
        SetShown(alternativesConfig, false);
    }
}

std::string CraftDetails::RecipeName() const {
    if (!_recipe) return "";
    const auto item = Items::Items::TryGetItem(_recipe->resultId);
    if (!item) return _recipe->resultId;
    // The separating space belongs to the grade, so an item without one leaves no trailing blank.
    // Two of a sword with grade II reads as 2, the name, then II.
    const std::string grade = item->itemGrade.empty() ? "" : " " + item->itemGrade;
    return fmt::format("{} {}{}", _recipe->quantity, LocalName(*item), grade);
}

// Asks for confirmation and consumes nothing. The check is made here so that a craft already known
// to be impossible gives an error instead of a request.
void CraftDetails::RaiseCraftRequest() {
    const Items::CraftingManager* crafting = Items::CraftingManager::Instance();
    if (!_recipe || !crafting || !crafting->CanCraft(_craftMats, _quantityToCraft)) {
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    const std::string text = fmt::format("{}\n<color={}>{} x{}?</color>", Ui("Craft"), kGold, RecipeName(), _quantityToCraft);
    GameStaticEvents::InvokeRequestMessageEvent(requestType, text);
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
}

void CraftDetails::RaiseCraftGearRequest() {
    const Items::CraftingManager* crafting = Items::CraftingManager::Instance();
    // The gear window opens only for a gear result whose recipe needs gear pieces that are owned.
    // The recipe's own materials are checked, not the chosen alternative, because
    // CraftMaterialSelectionUI::SetRecipe reads that same list. Other cases fall through to the
    // plain request, which does its own check.
    if (_recipe && crafting && Items::Items::TryGetGear(_recipe->resultId) && _recipe->RequiresGearMats() &&
        crafting->HasGearMats(_recipe->craftingMaterials)) {
        GameStaticEvents::InvokeGearMaterialSelectEvent(_recipe);
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
        return;
    }
    RaiseCraftRequest();
}

void CraftDetails::ShowRecipeTree() {
    if (_recipe) GameStaticEvents::InvokeShowRecipeTreeEvent(_recipe);
}

void CraftDetails::CraftItem() {
    Items::CraftingManager* crafting = Items::CraftingManager::Instance();
    if (!_recipe || !crafting) return;
    // The manager gets the index of the set, with -1 for the recipe's own, not the copied
    // materials.
    if (crafting->CraftItem(*_recipe, _quantityToCraft, _alternative)) DisplayCraftMessage();
    else DisplayCannotCraftMessage();
    // Repaints after success and failure alike, as owned amounts and the balance may differ from
    // what the panel last showed.
    SetRecipeDetails();
}

void CraftDetails::CraftItemWithNoFees() {
    if (!_recipe) return;
    Engine::Handle<CraftDetails> self = this;
    // The recipe, count and set are those asked for, even if the panel moves on meanwhile.
    const Items::CraftingRecipeSO* recipe = _recipe;
    const int quantity = _quantityToCraft;
    const int alternative = _alternative;
    Foundation::AdsManager::Instance().ShowRewardedVideo(
        "craft-item",
        [self, recipe, quantity, alternative] {
            // The video may outlast the panel, so both the panel and the manager are looked up
            // again when the reward arrives.
            CraftDetails* s = self.get();
            Items::CraftingManager* crafting = Items::CraftingManager::Instance();
            if (!s || !crafting) return;
            // The result messages take their name and count from these members, so the requested
            // values go back in before the craft is reported.
            s->_recipe = recipe;
            s->_quantityToCraft = quantity;
            s->_alternative = alternative;
            if (crafting->NoFeesItemCraft(*recipe, quantity, alternative)) s->DisplayCraftMessage();
            else s->DisplayCannotCraftMessage();
            s->SetRecipeDetails();
        },
        [] {
            GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
            Foundation::AdsManager::Instance().PopupMessage(Ui("LoadAdError"));
        });
}

void CraftDetails::DisplayCraftMessage() {
    const std::string text = fmt::format("<color={}>{} x{}</color>\n{}", kGold, RecipeName(), _quantityToCraft, Ui("Crafted"));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Success);
    // Listeners learn of the craft before the message is requested; the gear material window uses
    // this event to redraw its pieces.
    GameStaticEvents::InvokeCraftSuccessEvent(_recipe, _quantityToCraft);
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage, text);
}

void CraftDetails::DisplayCannotCraftMessage() {
    const std::string text = fmt::format("{}\n<color={}>{} x{}.</color>", Ui("CannotCraft"), kGold, RecipeName(), _quantityToCraft);
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage, text);
}

void CraftDetails::AddToWishlist() {
    Items::CraftingRecipesHolder* holder = Items::CraftingRecipesHolder::TryInstance();
    if (!holder || !_recipe || holder->IsRecipeWishlisted(*_recipe)) return;
    // The entry is stored with the materials of the set on display, so the chosen alternative
    // matters at this moment. The check above keeps a recipe from being added twice.
    holder->AddRecipeToWishlist(*_recipe, _craftMats);
    SetWishlistButtons();
}

void CraftDetails::RemoveFromWishlist() {
    Items::CraftingRecipesHolder* holder = Items::CraftingRecipesHolder::TryInstance();
    if (!holder || !_recipe || !holder->IsRecipeWishlisted(*_recipe)) return;
    holder->RemoveRecipeFromWishlist(*_recipe);
    SetWishlistButtons();
}

}  // namespace Duskreach::Crafting
