/*
 * Runs a crafting window that feeds catalyst stacks into a gear piece as experience, or breaks the
 * level limit of a piece at its cap. Selection events set the piece, by guid, and the catalyst
 * stack, and every change of count restages the cost, level and experience preview. The Request
 * methods only ask for confirmation; the paying methods check and charge, then StartRefinement or
 * BreakLevelLimit takes the materials. StartRefinement raises an event that this class also
 * handles, Tick then pours the points in over time, and FinishFlow grants what is left, clears the
 * staging and saves. While a flow runs, processingExp_ blocks new catalyst choices and
 * refinements.
 */
#include "items/gear_refiner_ui.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/text/localization.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "gear/gear_instance.h"
#include "gear/gearing_manager.h"
#include "items/crafting_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_catalyst.h"
#include "items/gear_slot_ui.h"
#include "items/inventories_manager.h"
#include "items/inventory.h"
#include "items/items.h"
#include "items/refiner_slot_ui.h"
#include "items/town_payments.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Duskreach::Items {

using Foundation::GameStaticEvents;
using Foundation::UIActionType;
using Meta::RequestType;

namespace {

std::string Ui(std::string_view key) { return Engine::Localization::GetString("UI_Strings", key); }

void Message(const std::string& text) { GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage, text); }

// A handle that resolves to null is skipped, so a text field left unset in the window costs
// nothing but its label.
void SetText(const Engine::Handle<Engine::Text>& t, const std::string& text) {
    if (Engine::Text* x = t.get()) x->SetText(text);
}

// Gives the RRGGBB digits for the rich text colour tags. Channels are clamped first so that each
// fits two digits: 0.45 becomes 114.75, rounds to 115 and prints as 73, so the default
// stagingColor reads 73FF73. Alpha is dropped.
std::string Hex(Engine::Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return fmt::format("{:02X}{:02X}{:02X}", channel(c.r), channel(c.g), channel(c.b));
}

std::string Thousands(long long v) { return Foundation::Utils::FormatExtendedNumber(static_cast<int>(v)); }

}  // namespace

// Walks the object tree with an explicit stack, starting at this component's own object.
// DisplayRefiner calls it just once, guarded by slotsFound_, so slots added to the tree later are
// not picked up.
void GearRefinerUI::FindGearSlots() {
    refineableGearSlots_.clear();
    std::vector<Engine::Object*> stack{&object()};
    while (!stack.empty()) {
        Engine::Object* o = stack.back();
        stack.pop_back();
        if (auto* slot = o->GetComponent<GearSlotUI>()) refineableGearSlots_.emplace_back(slot);
        // Children go on in reverse so that the first child is popped first. The slots therefore
        // come out in hierarchy order, which decides which piece lands in which slot.
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    slotsFound_ = true;
}

// The subscriptions come before DisplayRefiner because that method selects the first piece by
// raising an event, and it is this class's own handler that opens the matching window. Setting the
// label also lowers skipping_, so the button starts out as a refine button.
void GearRefinerUI::OnEnable() {
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &GearRefinerUI::StaticEvents_OnGameEvent));
    Keep(GameStaticEvents::OnGearInstanceSelected.Subscribe(this, &GearRefinerUI::StaticEvents_GearInstanceSelected));
    Keep(GameStaticEvents::OnGearCatalystSelected.Subscribe(this, &GearRefinerUI::StaticEvents_GearCatalystSelected));
    Keep(GameStaticEvents::OnProcessGearExperience.Subscribe(this, &GearRefinerUI::StaticEvents_OnProcessGearExperience));
    Keep(GameStaticEvents::OnGearLevelUp.Subscribe(this, &GearRefinerUI::StaticEvents_OnGearLevelUp));
    SetRefineLabel(refineButtonText);
    if (Engine::Object* a = arrowToStaged.get()) a->SetActive(false);
    ClearStagedGear();
    if (displayOnEnable) DisplayRefiner();
}

void GearRefinerUI::OnDisable() {
    // A flow must not be left half done: the rest is granted and saved with the rest.
    if (processingExp_) {
        // FinishFlow grants all of flowPrevious_ without waiting for a tick. Closed 0.5 seconds
        // into a flow of 1000 points, the window hands over the remaining 750 here.
        // ClearStagedGear, called from FinishFlow, lowers this flag again.
        endGearExpProcess_ = true;
        FinishFlow();
    }
}

// Raycasts and interaction follow the alpha, so that of the refiner and breakthrough groups the
// hidden one takes no input while the other is shown.
void GearRefinerUI::Fade(const Engine::Handle<Engine::CanvasGroup>& group, bool shown) {
    if (Engine::CanvasGroup* g = group.get()) {
        g->alpha = shown ? 1.f : 0.f;
        g->blocksRaycasts = shown;
        g->interactable = shown;
    }
}

void GearRefinerUI::SetRefineLabel(const std::string& key) {
    // The label doubles as the button's mode: RefineGearRequest reads skipping_ to tell a skip
    // from a new request. Change the button's text through this method only, or the two drift
    // apart.
    skipping_ = key == skipText;
    SetText(refineText, Ui(key));
}

// The piece is looked up by guid on each call and no pointer is kept, so a piece that has left
// acquiredGears yields null instead of a stale pointer. Callers must handle null.
Gear::GearInstance* GearRefinerUI::selectedGear() const {
    auto* gear = Gear::GearingManager::TryInstance();
    if (!gear || gearSelected_.empty()) return nullptr;
    auto it = gear->acquiredGears.find(gearSelected_);
    return it == gear->acquiredGears.end() ? nullptr : &it->second;
}

// Lists guids in bag slot order. Requiring the guid to be in acquiredGears is what lets
// DisplayRefiner use at() on the fresh list without it throwing.
void GearRefinerUI::FillRefineableGear() {
    refineable_.clear();
    auto* inventories = InventoriesManager::TryInstance();
    auto* gear = Gear::GearingManager::TryInstance();
    if (!inventories || !gear) return;
    Inventory& bag = inventories->BagInventory();
    for (int i = 0; i < bag.slotCount(); ++i) {
        const InventoryItem* item = bag.Peek(i);
        if (item && item->IsGear() && gear->acquiredGears.contains(item->InstanceID)) refineable_.push_back(item->InstanceID);
    }
}

// Collects from the main inventory first, then the bag. The list shares ownership of the stacks,
// so an entry stays valid until the next call even if the inventory lets go of it.
void GearRefinerUI::FindCatalysts() {
    catalysts_.clear();
    auto* inventories = InventoriesManager::TryInstance();
    if (!inventories) return;
    for (Inventory* inventory : {&inventories->MainInventory(), &inventories->BagInventory()})
        for (int i = 0; i < inventory->slotCount(); ++i)
            if (auto stack = std::dynamic_pointer_cast<GearCatalyst>(inventory->At(i));
                stack && stack->itemClass == ItemClasses::Catalyst)
                catalysts_.push_back(std::move(stack));
    // The stable sort keeps stacks of equal rarity in the order they were collected, so the slots
    // do not shuffle between refreshes.
    std::stable_sort(catalysts_.begin(), catalysts_.end(),
                     [](const auto& a, const auto& b) { return a->itemRarity < b->itemRarity; });
}

// Slots past the end of the list are given null, and stacks past the last slot are not shown. The
// selection is dropped because it may refer to a stack that the rebuilt list no longer holds.
void GearRefinerUI::SetUpCatalysts() {
    if (RefinerSlotUI* s = catalystSelectedSlot.get()) s->Clear();
    for (std::size_t i = 0; i < catalystSlots.size(); ++i)
        if (RefinerSlotUI* s = catalystSlots[i].get()) s->Display(i < catalysts_.size() ? catalysts_[i] : nullptr);
    catalystSelected_.reset();
    catalystSlotSelected_ = {};
    catalystQuantity_ = 0;
}

void GearRefinerUI::DisplayRefiner() {
    if (!slotsFound_) FindGearSlots();
    FillRefineableGear();
    FindCatalysts();
    auto* gear = Gear::GearingManager::TryInstance();
    for (std::size_t i = 0; i < refineableGearSlots_.size(); ++i) {
        GearSlotUI* slot = refineableGearSlots_[i].get();
        if (!slot) continue;
        slot->Clear();
        if (i < refineable_.size() && gear) slot->Display(gear->acquiredGears.at(refineable_[i]));
    }
    SetUpCatalysts();
    // Selecting through the event rather than by a direct call also lets each GearSlotUI update
    // its selection mark. With no refineable piece nothing is raised, and the windows stay as they
    // were.
    if (!refineable_.empty() && gear)
        GameStaticEvents::InvokeGearInstanceSelectedEvent(&gear->acquiredGears.at(refineable_.front()), -1);
}

void GearRefinerUI::StaticEvents_GearInstanceSelected(Gear::GearInstance* instance, int) {
    if (!instance) return;
    // Only a piece at the cap with its limit intact goes to the breakthrough window. Below the
    // cap, or once the limit is broken, it can take experience and gets the refiner window.
    if (instance->GearLevel != Gear::GearInstance::kCapLevel || instance->isLevelLimitBroken)
        OpenRefinerWindow(*instance);
    else
        OpenBreakthroughWindow(*instance);
}

void GearRefinerUI::ShowProgress(const Gear::GearInstance& piece) {
    if (Engine::Image* bar = xpBar.get()) bar->SetFillAmount(piece.GetProgressionPercentage());
}

void GearRefinerUI::OpenRefinerWindow(Gear::GearInstance& piece) {
    // During a flow the window stays on its piece, since SetUpCatalysts below would wipe the
    // staging and the texts would switch to another piece.
    if (processingExp_) return;
    breakthroughShown_ = false;
    Fade(breakTCanvasGroup, false);
    Fade(refinerCanvasGroup, true);
    gearSelected_ = piece.gearInstanceGuid;
    SetUpCatalysts();
    SetText(nameText, TownPayments::GearName(piece.gear ? piece.gear->itemId : std::string()));
    // GearLevel counts from zero and the player sees it from one, so GearLevel 0 reads "Lv 1".
    SetText(currentLvText, fmt::format("Lv {}", piece.GearLevel + 1));
    ShowProgress(piece);
    SetText(xpToNextLvText,
            fmt::format("{} xp --- To Next Lv: {}",
                        Foundation::Utils::FormatNumber100k(static_cast<int>(std::trunc(piece.gearProgressionExp)), 2),
                        Thousands(std::llround(piece.GetMissingExpToLevelUp()))));
    SetText(stagedTotalExpText, "");
    if (Engine::Object* a = arrowToStaged.get()) a->SetActive(catalystSelected_ != nullptr);
    // SetUpCatalysts has just cleared the selection, so this puts the cost back to 0.
    StageCost();
}

// Unlike the refiner window, this one may open during a flow and change gearSelected_. The flow is
// unaffected because it finds its piece through flowGear_.
void GearRefinerUI::OpenBreakthroughWindow(Gear::GearInstance& piece) {
    breakthroughShown_ = true;
    Fade(refinerCanvasGroup, false);
    Fade(breakTCanvasGroup, true);
    gearSelected_ = piece.gearInstanceGuid;
    const CraftingManager* crafting = CraftingManager::Instance();
    SetUpResources(crafting && piece.gear ? crafting->GetGearRecipe(piece.gear->itemId) : nullptr);
}

void GearRefinerUI::SetUpResources(const CraftingRecipeSO* recipe) {
    if (!recipe) {
        Engine::Log::Error("Recipe of gear selected is null");
        // With recipe_ null, BreakLimitRequest, BreakLimit and BreakLevelLimit all return early,
        // so nothing can be paid for a piece without a recipe.
        recipe_ = nullptr;
        for (auto& row : breakResSlots)
            if (Engine::Text* t = row.get()) t->object().SetActive(false);
        return;
    }
    recipe_ = recipe;
    auto* inventories = InventoriesManager::TryInstance();
    // Each row shows what is held against the doubled need: a recipe asking for 5 of a material,
    // with 7 held, reads 7/10. Materials beyond the last row are not listed but are still required
    // and taken, as the checks and the removal go through the whole recipe.
    for (std::size_t i = 0; i < breakResSlots.size(); ++i) {
        Engine::Text* row = breakResSlots[i].get();
        if (!row) continue;
        const bool shown = i < recipe->craftingMaterials.size();
        row->object().SetActive(shown);
        if (!shown) continue;
        const CraftingMaterial& m = recipe->craftingMaterials[i];
        auto item = Items::TryGetItem(m.materialId);
        const int have = inventories ? inventories->QuantityInInventory(m.materialId) : 0;
        row->SetText(fmt::format("{}  {}/{}", item ? item->DisplayName() : m.materialId, have,
                                 kBreakMultiplier * m.requiredQuantity));
    }
    breakthroughCost_ = kBreakMultiplier * recipe->recipeCost;
    SetText(breakTCostText, std::to_string(breakthroughCost_));
}

// Accepts only a stack that is in the current catalysts_ list, and keeps the list's shared pointer
// rather than the handle so that the stack outlives later changes to the inventory.
void GearRefinerUI::StaticEvents_GearCatalystSelected(Engine::Handle<GearCatalyst> catalyst, Engine::Handle<RefinerSlotUI> slot) {
    if (processingExp_) return;
    GearCatalyst* chosen = catalyst.get();
    if (!chosen) return;
    auto it = std::find_if(catalysts_.begin(), catalysts_.end(), [&](const auto& c) { return c.get() == chosen; });
    if (it == catalysts_.end()) return;
    catalystSelected_ = *it;
    catalystSlotSelected_ = slot;
    catalystQuantity_ = 1;
    if (RefinerSlotUI* s = catalystSelectedSlot.get()) s->Display(catalystSelected_, 1);
    for (auto& other : catalystSlots) {
        RefinerSlotUI* s = other.get();
        if (!s) continue;
        // The source slot shows what would remain: choosing a stack of 5 stages 1 and leaves 4
        // here. The other slots are reset in case one of them still shows a reduced count from an
        // earlier choice.
        if (s == slot.get())
            s->ModifyQuantity(chosen->Quantity - 1);
        else
            s->Reset();
    }
    Restage();
}

int GearRefinerUI::MaxCatalystQuantity(const GearCatalyst& stack) const {
    const Gear::GearInstance* piece = selectedGear();
    if (!piece || stack.refineAmount <= 0) return std::max(1, std::min(1, stack.Quantity));
    // The whole part plus one makes sure the cap is reached: with 1000 points missing and 300 per
    // catalyst, 1000 / 300 floors to 3 and gives 4. An exact fit also gets the extra one, so 900
    // missing gives 4 as well. The stack size then limits the result, and the outer max keeps it
    // at 1 or more.
    const int needed = static_cast<int>(std::floor(std::max(0.f, piece->GetMissingXpToMaxLv()) / static_cast<float>(stack.refineAmount))) + 1;
    return std::max(1, std::min(needed, stack.Quantity));
}

// Only records the step; Tick applies it once kCountWait has passed. Calls made during that pause
// are dropped, not added up, which limits how fast a held button can change the count.
void GearRefinerUI::ModifyCatalystQuantity(int quantity) {
    if (!catalystSelected_ || !canModifyQty_) return;
    canModifyQty_ = false;
    pendingStep_ = quantity;
    countWait_ = kCountWait;
}

// Acts at once, without the pause. A step still waiting in pendingStep_ is applied on top of this
// count by Tick, which clamps the sum again.
void GearRefinerUI::MaxCatalystQuantity() {
    if (!catalystSelected_) return;
    catalystQuantity_ = MaxCatalystQuantity(*catalystSelected_);
    if (RefinerSlotUI* s = catalystSelectedSlot.get()) s->ModifyQuantity(catalystQuantity_);
    if (RefinerSlotUI* s = catalystSlotSelected_.get()) s->ModifyQuantity(catalystSelected_->Quantity - catalystQuantity_);
    Restage();
}

void GearRefinerUI::MinCatalystQuantity() {
    if (!catalystSelected_) return;
    catalystQuantity_ = 1;
    if (RefinerSlotUI* s = catalystSelectedSlot.get()) s->ModifyQuantity(catalystQuantity_);
    if (RefinerSlotUI* s = catalystSlotSelected_.get()) s->ModifyQuantity(catalystSelected_->Quantity - catalystQuantity_);
    Restage();
}

void GearRefinerUI::Restage() {
    StageCost();
    StageLevel();
    StageXpToLvUp();
}

void GearRefinerUI::StageCost() {
    if (!catalystSelected_) {
        SetText(refineCostText, "0");
        return;
    }
    const int cost = catalystSelected_->refineCost * catalystQuantity_;
    // The red is only a warning. The refusal itself happens in RefineGear, which checks the cost
    // again at the moment of paying.
    const Engine::Color colour = TownPayments::CanAfford(cost) ? Engine::Color::White() : Engine::Color{1.f, 0.f, 0.f, 1.f};
    SetText(refineCostText, fmt::format("<color=#{}>{}</color>", Hex(colour), cost));
}

void GearRefinerUI::StageLevel() {
    const Gear::GearInstance* piece = selectedGear();
    if (!piece || !catalystSelected_) {
        if (Engine::Object* a = arrowToStaged.get()) a->SetActive(false);
        SetText(stagedLvText, "");
        return;
    }
    if (Engine::Object* a = arrowToStaged.get()) a->SetActive(true);
    // The staged gain is count times refineAmount, so 4 catalysts of 300 preview the level after
    // 1200 points. The piece is const here: staging never changes it.
    SetText(stagedLvText, fmt::format("<color=#{}>{}</color>", Hex(stagingColor),
                                      piece->StageLevel(catalystQuantity_ * catalystSelected_->refineAmount)));
}

void GearRefinerUI::StageXpToLvUp() {
    const Gear::GearInstance* piece = selectedGear();
    if (!piece || !catalystSelected_) {
        SetText(stagedTotalExpText, "");
        return;
    }
    const int gain = catalystQuantity_ * catalystSelected_->refineAmount;
    // In the default rounding mode nearbyint takes halves to the even number, so 1250.5 plus 300
    // shows as 1550.
    const auto total = static_cast<int>(std::nearbyint(piece->gearProgressionExp + static_cast<float>(gain)));
    const std::string hex = Hex(stagingColor);
    SetText(stagedTotalExpText, fmt::format("<color=#{}>+{}</color> --- <color=#{}>{}</color>", hex, gain, hex,
                                            Foundation::Utils::FormatNumber100k(total, 2)));
    // The bar previews the staged gain here, while ShowProgress sets it from the experience the
    // piece really has.
    if (Engine::Image* bar = xpBar.get()) bar->SetFillAmount(piece->StageXpProgressionPercentage(gain));
}

void GearRefinerUI::ClearStagedGear() {
    catalystSelected_.reset();
    catalystSlotSelected_ = {};
    catalystQuantity_ = 0;
    if (RefinerSlotUI* s = catalystSelectedSlot.get()) s->Clear();
    SetText(stagedLvText, "");
    SetText(stagedTotalExpText, "");
    SetText(refineCostText, "0");
    if (Engine::Object* a = arrowToStaged.get()) a->SetActive(false);
    // Lowered here so that a skip left over from one flow cannot end the next one on its first
    // tick.
    endGearExpProcess_ = false;
}

void GearRefinerUI::ToggleCatalystSelect() {
    showCatalysts_ = !showCatalysts_;
    Fade(catalystsCanvasGroup, showCatalysts_);
}

void GearRefinerUI::RefineGearRequest() {
    // While a flow runs the same button means skip. The event comes back to
    // StaticEvents_OnGameEvent, which flags the flow to end on the next tick and restores the
    // label.
    if (skipping_) {
        GameStaticEvents::InvokeGameEvent("EndXpProcess");
        return;
    }
    Gear::GearInstance* piece = selectedGear();
    if (!piece || !catalystSelected_) return;
    // An unbroken piece at the cap is turned away before the player is asked to pay for
    // experience.
    if (piece->GearLevel == Gear::GearInstance::kCapLevel && !piece->isLevelLimitBroken) {
        Message(Ui(gearLimitReached));
        return;
    }
    const int cost = catalystQuantity_ * catalystSelected_->refineCost;
    GameStaticEvents::InvokeRequestMessageEvent(
        RequestType::RefineGearRequest,
        Engine::Localization::GetString("UI_Strings", refineRequestText, catalystQuantity_, catalystSelected_->DisplayName(),
                                        TownPayments::GearName(piece->gear ? piece->gear->itemId : std::string()), cost));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
}

// Checks the funds, then the stock, then charges. The stock is counted afresh across the inventory
// by item id, because the staged count was set earlier and items may have moved since.
void GearRefinerUI::RefineGear() {
    if (!selectedGear() || !catalystSelected_ || processingExp_) return;
    const int cost = catalystQuantity_ * catalystSelected_->refineCost;
    if (!TownPayments::CanAfford(cost)) {
        Message(Ui(notEnoughRozuvov));
        return;
    }
    auto* inventories = InventoriesManager::TryInstance();
    // The catalysts are checked before the Rozuvov goes.
    if (!inventories || inventories->QuantityInInventory(catalystSelected_->ItemID) < catalystQuantity_) {
        Message(Ui(notEnoughResources));
        return;
    }
    GameStaticEvents::InvokeRozuvovSpentEvent(cost);
    StartRefinement();
}

void GearRefinerUI::RefineGearWithNoFees() {
    if (!selectedGear() || !catalystSelected_ || processingExp_) return;
    // The video may end after this window is gone, so the callback holds a handle and does nothing
    // if it no longer resolves. Only the Rozuvov fee is waived: StartRefinement still takes the
    // catalysts, and it checks the piece and the selection again.
    Engine::Handle<GearRefinerUI> self(this);
    TownPayments::ShowRewardedVideo(
        "refine-gear",
        [self] {
            if (GearRefinerUI* s = self.get()) s->StartRefinement();
        },
        [] { TownPayments::VideoFailed(); });
}

void GearRefinerUI::StartRefinement() {
    Gear::GearInstance* piece = selectedGear();
    auto* inventories = InventoriesManager::TryInstance();
    if (!piece || !catalystSelected_ || !inventories) return;
    // These values are copied before RemoveItem because the InvContChanged handler calls
    // SetUpCatalysts, which resets the selected stack and its count.
    const std::string id = catalystSelected_->ItemID;
    const int count = catalystQuantity_;
    const int points = count * catalystSelected_->refineAmount;
    // If the catalysts cannot be removed, no experience is granted and the label stays as it is.
    if (!inventories->RemoveItem(id, count)) return;
    GameStaticEvents::InvokeProcessGearExperienceEvent(points);
    SetRefineLabel(skipText);
}

void GearRefinerUI::StaticEvents_OnProcessGearExperience(int expToProcess) {
    flowPoints_ = expToProcess;
    // flowPrevious_ holds the points not yet granted, so it starts at the full amount. The guid is
    // copied into flowGear_ so that a later change of selection cannot send the points to another
    // piece.
    flowPrevious_ = static_cast<float>(expToProcess);
    flowElapsed_ = 0.f;
    flowGear_ = gearSelected_;
    processingExp_ = true;
}

void GearRefinerUI::Tick() {
    if (countWait_ > 0.f) {
        // Unscaled time keeps the count buttons working when game time is slowed or stopped; the
        // flow below runs on deltaTime instead.
        countWait_ -= Engine::Time::unscaledDeltaTime();
        if (countWait_ <= 0.f) {
            canModifyQty_ = true;
            if (catalystSelected_) {
                const int sum = catalystQuantity_ + pendingStep_;
                const int max = MaxCatalystQuantity(*catalystSelected_);
                // From a count of 3, a step of -10 gives -7 and becomes 1, while a step of +10
                // gives 13 and is held to the maximum, say 8.
                catalystQuantity_ = sum <= 0 ? 1 : std::min(max, sum);
                if (RefinerSlotUI* s = catalystSelectedSlot.get()) s->ModifyQuantity(catalystQuantity_);
                Restage();
                if (RefinerSlotUI* s = catalystSlotSelected_.get()) s->ModifyQuantity(catalystSelected_->Quantity - catalystQuantity_);
            }
        }
    }
    if (!processingExp_) return;
    // Tested before time advances, so that a skip hands over the whole remainder in one grant.
    if (endGearExpProcess_) {
        FinishFlow();
        return;
    }
    flowElapsed_ += Engine::Time::deltaTime();
    // The remainder falls linearly over kFlowSeconds, and each tick grants the drop since the last
    // one. For 1000 points, 0.5 seconds leaves 750 and grants 250; at 0.6 seconds 700 is left and
    // 50 more is granted. The grants add up to the total whatever the frame rate, and the clamp
    // stops a long frame from granting too much.
    const float remaining = static_cast<float>(flowPoints_) * (1.f - std::clamp(flowElapsed_ / kFlowSeconds, 0.f, 1.f));
    auto* gear = Gear::GearingManager::TryInstance();
    if (gear)
        if (auto it = gear->acquiredGears.find(flowGear_); it != gear->acquiredGears.end()) {
            it->second.GainGearExperience(flowPrevious_ - remaining);
            ShowProgress(it->second);
        }
    flowPrevious_ = remaining;
    if (flowElapsed_ >= kFlowSeconds) FinishFlow();
}

void GearRefinerUI::FinishFlow() {
    auto* gear = Gear::GearingManager::TryInstance();
    // After a flow that ran its full time nothing remains and this is passed over; it matters for
    // a skip or a closed window.
    if (gear && flowPrevious_ > 0.f)
        if (auto it = gear->acquiredGears.find(flowGear_); it != gear->acquiredGears.end()) {
            it->second.GainGearExperience(flowPrevious_);
            ShowProgress(it->second);
        }
    flowPrevious_ = 0.f;
    // Must be lowered before the event is raised. The handler would otherwise take EndXpProcess
    // for a skip and set endGearExpProcess_ again.
    processingExp_ = false;
    GameStaticEvents::InvokeGameEvent("EndXpProcess");
    ClearStagedGear();
    // Saving comes last, so the stored account includes the final grant.
    TownPayments::SaveAccount();
}

void GearRefinerUI::StaticEvents_OnGameEvent(std::string_view gameEvent) {
    if (gameEvent == "InvLoadedAll") {
        FillRefineableGear();
    } else if (gameEvent == "InvContChanged") {
        // The catalyst list is rebuilt and the staged choice is dropped with it, so the player has
        // to pick a stack again after the inventory changes.
        FindCatalysts();
        SetUpCatalysts();
    } else if (gameEvent == "EndXpProcess") {
        // A skip while flowing: the next tick grants the rest.
        if (processingExp_) endGearExpProcess_ = true;
        SetRefineLabel(refineButtonText);
    }
}

// Level-ups can arrive several times within one flow, and each refreshes the label from the piece
// itself. Those of other pieces are ignored.
void GearRefinerUI::StaticEvents_OnGearLevelUp(const std::string& gearGuid, int) {
    if (gearGuid != gearSelected_) return;
    if (const Gear::GearInstance* piece = selectedGear()) SetText(currentLvText, std::to_string(piece->GearLevel + 1));
    if (Engine::Object* a = arrowToStaged.get()) a->SetActive(false);
}

// Takes nothing; it only checks the materials for kBreakMultiplier crafts and asks. The Rozuvov is
// first checked in BreakLimit.
void GearRefinerUI::BreakLimitRequest() {
    Gear::GearInstance* piece = selectedGear();
    if (!piece || !recipe_) return;
    // A broken piece below its old cap has nothing to break; one just broken at the cap may pay again.
    if (piece->isLevelLimitBroken && piece->GearLevel != Gear::GearInstance::kCapLevel) {
        Message(Ui(gearLimitAlreadyBroken));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
        return;
    }
    const CraftingManager* crafting = CraftingManager::Instance();
    if (crafting && crafting->CanCraft(recipe_->craftingMaterials, kBreakMultiplier)) {
        GameStaticEvents::InvokeRequestMessageEvent(RequestType::BreakLevelLimit, Ui(useResBreakthrough));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
    } else {
        Message(Ui(notEnoughResources));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
    }
}

void GearRefinerUI::BreakLimit() {
    if (!selectedGear() || !recipe_) return;
    // Both the funds and the materials must pass before the Rozuvov is spent, since
    // BreakLevelLimit makes no such check of its own.
    if (!TownPayments::CanAfford(breakthroughCost_)) {
        Message(Ui(notEnoughRozuvov));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    const CraftingManager* crafting = CraftingManager::Instance();
    if (!crafting || !crafting->CanCraft(recipe_->craftingMaterials, kBreakMultiplier)) {
        Message(Ui(notEnoughResources));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    GameStaticEvents::InvokeRozuvovSpentEvent(breakthroughCost_);
    BreakLevelLimit();
}

void GearRefinerUI::BreakLimitWithNoFees() {
    if (!selectedGear() || !recipe_) return;
    Engine::Handle<GearRefinerUI> self(this);
    TownPayments::ShowRewardedVideo(
        "breakthrough-gear",
        [self] {
            GearRefinerUI* s = self.get();
            const CraftingManager* crafting = CraftingManager::Instance();
            if (!s || !s->recipe_) return;
            // The materials are checked after the video rather than before it, because the
            // inventory may have changed while it played. No Rozuvov is charged on this path.
            if (!crafting || !crafting->CanCraft(s->recipe_->craftingMaterials, kBreakMultiplier)) {
                Message(Ui(s->notEnoughResources));
                return;
            }
            s->BreakLevelLimit();
        },
        [] { TownPayments::VideoFailed(); });
}

// Expects its callers to have checked the materials: the results of RemoveItem are not looked at.
// It takes twice each recipe quantity, so a material listed at 5 loses 10.
void GearRefinerUI::BreakLevelLimit() {
    Gear::GearInstance* piece = selectedGear();
    auto* inventories = InventoriesManager::TryInstance();
    if (!piece || !recipe_ || !inventories) return;
    for (const CraftingMaterial& m : recipe_->craftingMaterials)
        inventories->RemoveItem(m.materialId, kBreakMultiplier * m.requiredQuantity);
    piece->BreakLevelLimit();
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Success);
    Message(Ui(gearLimitBroken));
    // Refreshes the held counts in the rows now that the materials are gone. The breakthrough
    // window stays open.
    SetUpResources(recipe_);
    TownPayments::SaveAccount();
}

}  // namespace Duskreach::Items
