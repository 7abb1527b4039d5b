/*
 * Runs the binder window as a small state machine driven by static events: slots and rows announce
 * a choice, the handlers store it, and once both a piece and a binder are chosen DisplayCanvas
 * shows the view that fits the binder. The Raise methods only check and ask for confirmation;
 * Extract and Soulbind check again, take payment and pass on to ExtractAffix and ImbueAffix, which
 * change the data, reset the window and save. The NoFees variants reach the same two methods
 * through a video. The selection fields are shared by all these steps, so clearing them too early
 * would make a later step return without doing anything.
 */
#include "items/soul_binder_ui.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/text/localization.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/achievement_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "gear/gear_bonus_selectable_ui.h"
#include "gear/gear_instance.h"
#include "gear/gearing_manager.h"
#include "items/gear_slot_ui.h"
#include "items/inventories_manager.h"
#include "items/inventory.h"
#include "items/soul_binder.h"
#include "items/soulbinder_slot_ui.h"
#include "items/town_payments.h"

#include <fmt/format.h>

namespace Duskreach::Items {

using Foundation::GameStaticEvents;
using Foundation::UIActionType;
using Gear::GearBonusInstance;
using Meta::RequestType;

namespace {

std::string Ui(std::string_view key) { return Engine::Localization::GetString("UI_Strings", key); }

void Message(const std::string& text) { GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage, text); }

// Hiding a group leaves its objects active, so rows and slots inside it can still be filled. Input
// is switched off together with the alpha; otherwise an invisible view could take clicks meant for
// the one in the same place.
void Fade(const Engine::Handle<Engine::CanvasGroup>& group, bool shown) {
    if (Engine::CanvasGroup* g = group.get()) {
        g->alpha = shown ? 1.f : 0.f;
        g->blocksRaycasts = shown;
        g->interactable = shown;
    }
}

// Reads back the alpha that Fade wrote, so no separate flag is kept for the views. An unset group
// counts as hidden.
bool Shown(const Engine::Handle<Engine::CanvasGroup>& group) {
    const Engine::CanvasGroup* g = group.get();
    return g && g->alpha > 0.f;
}

// A piece without a definition is looked up under an empty id instead of dereferencing null.
std::string PieceName(const Gear::GearInstance& piece) { return TownPayments::GearName(piece.gear ? piece.gear->itemId : std::string()); }

// The flat and the percentage form of one stat count as different, so a piece may carry both.
bool SameStat(const GearBonusInstance& a, Combat::Stats stat, bool isPercentage) {
    return a.stat == stat && a.isPercentage == isPercentage;
}

// Walks the tree depth first with its own stack. Children are pushed in reverse so that the first
// child is popped first, which yields the handles in the order the widgets were created.
// DisplaySlots relies on that order to put entry 0 into the top slot.
template <class T>
void CollectUnder(Engine::Object& root, std::vector<Engine::Handle<T>>& out) {
    std::vector<Engine::Object*> stack{&root};
    while (!stack.empty()) {
        Engine::Object* o = stack.back();
        stack.pop_back();
        if (auto* c = o->GetComponent<T>()) out.emplace_back(c);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
}

}  // namespace

// Runs once, on first need, and slotsFound_ then keeps the result. Slots added to the window later
// would not be seen unless this is called again.
void SoulBinderUI::FindSlots() {
    gearSlots_.clear();
    soulBinderSlots_.clear();
    CollectUnder(object(), gearSlots_);
    CollectUnder(object(), soulBinderSlots_);
    slotsFound_ = true;
}

void SoulBinderUI::OnEnable() {
    Keep(GameStaticEvents::OnSoulbinderSelected.Subscribe(this, &SoulBinderUI::StaticEvents_OnSoulbinderSelected));
    Keep(GameStaticEvents::OnGearBonusSelected.Subscribe(this, &SoulBinderUI::StaticEvents_OnGearBonusSelected));
    Keep(GameStaticEvents::OnGearInstanceSelected.Subscribe(this, &SoulBinderUI::StaticEvents_OnGearInstanceSelected));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &SoulBinderUI::StaticEvents_OnGameEvent));
    // The old selection goes before the listing, so that SetCost inside DisplaySoulBinder finds
    // nothing chosen and shows 0.
    ClearGearSelected();
    ClearSoulbinderSelected();
    SetBinding(false);
    if (displayOnEnable) DisplaySoulBinder();
}

// Only the id is stored, and the piece is looked up anew on each call. A piece that has left
// acquiredGears therefore gives null instead of a stale pointer, and callers have to test for it.
Gear::GearInstance* SoulBinderUI::selectedGear() const {
    auto* gear = Gear::GearingManager::TryInstance();
    if (!gear || selectedGear_.empty()) return nullptr;
    auto it = gear->acquiredGears.find(selectedGear_);
    return it == gear->acquiredGears.end() ? nullptr : &it->second;
}

bool SoulBinderUI::extractionShown() const { return Shown(extractionCanvas); }
bool SoulBinderUI::soulbindShown() const { return Shown(soulbindCanvas); }

// Lists only bag items that also have an entry in acquiredGears. DisplaySlots fetches them with
// at(), which throws on a missing id, so this filter must stay.
void SoulBinderUI::FillGear() {
    gearInstancesList_.clear();
    auto* inventories = InventoriesManager::TryInstance();
    auto* gear = Gear::GearingManager::TryInstance();
    if (!inventories || !gear) return;
    Inventory& bag = inventories->BagInventory();
    for (int i = 0; i < bag.slotCount(); ++i)
        if (const InventoryItem* item = bag.Peek(i); item && item->IsGear() && gear->acquiredGears.contains(item->InstanceID))
            gearInstancesList_.push_back(item->InstanceID);
}

void SoulBinderUI::FillSoulbinders() {
    soulBindersList_.clear();
    auto* inventories = InventoriesManager::TryInstance();
    if (!inventories) return;
    // The main inventory comes first, then the bag, and this sets the order of the slots. The cast
    // gives null for empty cells and for other kinds of item.
    for (Inventory* inventory : {&inventories->MainInventory(), &inventories->BagInventory()})
        for (int i = 0; i < inventory->slotCount(); ++i) {
            auto binder = std::dynamic_pointer_cast<SoulBinder>(inventory->At(i));
            if (!binder) continue;
            std::optional<GearBonusInstance> affix;
            // Puts the recorded affix back onto a binder that does not show one yet. A binder
            // already soul-bound is left alone, so a refill does not overwrite what it holds.
            if (inventories->SearchSoulbindedAffix(binder->InstanceID, affix) && affix && !binder->Soulbinded())
                binder->BindAffix(affix);
            soulBindersList_.push_back(std::move(binder));
        }
}

void SoulBinderUI::DisplaySlots() {
    if (!slotsFound_) FindSlots();
    auto* gear = Gear::GearingManager::TryInstance();
    for (std::size_t i = 0; i < gearSlots_.size(); ++i)
        if (GearSlotUI* slot = gearSlots_[i].get()) {
            // Cleared before the bounds test, so slots past the end of the list do not keep a
            // piece from the previous fill.
            slot->Clear();
            if (i < gearInstancesList_.size() && gear) slot->Display(gear->acquiredGears.at(gearInstancesList_[i]));
        }
    for (std::size_t i = 0; i < soulBinderSlots_.size(); ++i)
        if (SoulbinderSlotUI* slot = soulBinderSlots_[i].get())
            slot->DisplaySoulbinder(i < soulBindersList_.size() ? soulBindersList_[i] : nullptr);
}

void SoulBinderUI::HideViews() {
    Fade(extractionCanvas, false);
    Fade(soulbindCanvas, false);
}

// The lists have to be filled before DisplaySlots reads them. The grid and its flag are reset
// together, because ToggleSoulbinderGrid flips the flag and would otherwise start from the wrong
// state.
void SoulBinderUI::DisplaySoulBinder() {
    FillGear();
    FillSoulbinders();
    DisplaySlots();
    HideViews();
    SetCost();
    Fade(soulbinderGrid, false);
    showSoulbinders_ = false;
    if (!object().activeSelf()) object().SetActive(true);
}

void SoulBinderUI::Hide() { object().SetActive(false); }

void SoulBinderUI::ToggleSoulbinderGrid() {
    showSoulbinders_ = !showSoulbinders_;
    Fade(soulbinderGrid, showSoulbinders_);
}

void SoulBinderUI::SetBinding(bool bind) {
    if (Engine::Object* link = bindingLink.get()) link->SetActive(bind);
}

// Shows 0 until both parts are chosen. A filled binder can only imbue, so its soulBindCost is
// shown; an empty one shows its extractCost.
void SoulBinderUI::SetCost() {
    std::string cost = "0";
    if (selectedGear() && selectedSoulbinder_)
        cost = std::to_string(selectedSoulbinder_->Soulbinded() ? selectedSoulbinder_->soulBindCost : selectedSoulbinder_->extractCost);
    if (Engine::Text* t = costText.get()) t->SetText(cost);
}

void SoulBinderUI::ClearGearSelected() {
    selectedGear_.clear();
    selectedAffix_.reset();
    selectedIndex_ = -1;
    if (Engine::Text* t = gearName.get()) t->SetText("");
}

void SoulBinderUI::ClearSoulbinderSelected() {
    selectedSoulbinder_.reset();
    if (Engine::Text* t = soulbinderName.get()) t->SetText("");
}

// A null instance means that the selection is dropped. ExtractAffix, ImbueAffix and
// CleanTutorialWindow send one to every listener, so this handler also runs at the end of those
// methods and must tolerate an already cleared state.
void SoulBinderUI::StaticEvents_OnGearInstanceSelected(Gear::GearInstance* instance, int) {
    if (!instance) {
        ClearGearSelected();
        return;
    }
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Select);
    selectedGear_ = instance->gearInstanceGuid;
    // The index and the copied affix belong to the previous piece and would point at the wrong row
    // of the new one.
    selectedAffix_.reset();
    selectedIndex_ = -1;
    if (Engine::Text* t = gearName.get()) t->SetText(PieceName(*instance));
    // The extraction rows are filled here even if no binder is chosen yet, so ShowExtraction only
    // has to fade them in. Rows past the last affix get null.
    for (std::size_t i = 0; i < tooltipSelectables.size(); ++i)
        if (auto* row = tooltipSelectables[i].get())
            row->SetGearBonus(static_cast<int>(i), i < instance->gearBonuses.size() ? &instance->gearBonuses[i] : nullptr, false);
    if (selectedSoulbinder_) DisplayCanvas();
}

void SoulBinderUI::StaticEvents_OnSoulbinderSelected(Engine::Handle<SoulBinder> handle) {
    SoulBinder* chosen = handle.get();
    if (!chosen) return;
    // The event carries only a handle. The search finds the shared pointer that owns the same
    // binder, so the selection keeps it alive; a binder that is not in the list is ignored.
    auto it = std::find_if(soulBindersList_.begin(), soulBindersList_.end(), [&](const auto& b) { return b.get() == chosen; });
    if (it == soulBindersList_.end()) return;
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Select);
    selectedSoulbinder_ = *it;
    if (Engine::Text* t = soulbinderName.get()) t->SetText(chosen->DisplayName());
    // Picking from the open grid flips it shut again.
    ToggleSoulbinderGrid();
    if (selectedGear()) DisplayCanvas();
}

void SoulBinderUI::StaticEvents_OnGearBonusSelected(int index) {
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Select);
    // The index is stored before the tests, so it is kept even when no piece or binder is chosen
    // yet, whereas the affix copy is taken only when both are.
    selectedIndex_ = index;
    Gear::GearInstance* piece = selectedGear();
    if (!piece || !selectedSoulbinder_ || index == -1) return;
    // Takes a copy, not a pointer into gearBonuses. An index past the end, such as a click on an
    // empty row, leaves no affix, and CanExtract then asks for a trait.
    selectedAffix_ = index >= 0 && index < static_cast<int>(piece->gearBonuses.size())
                         ? std::optional<GearBonusInstance>(piece->gearBonuses[static_cast<std::size_t>(index)])
                         : std::nullopt;
    if (selectedSoulbinder_->Soulbinded())
        StageSoulbindAffix(index);
    else if (auto* stage = stageExtraction.get())
        stage->SetGearBonus(index, selectedAffix_ ? &*selectedAffix_ : nullptr, false);
}

// Both selection handlers end here, so piece and binder can be chosen in either order.
void SoulBinderUI::DisplayCanvas() {
    if (!selectedGear() || !selectedSoulbinder_) return;
    SetBinding(true);
    if (selectedSoulbinder_->Soulbinded())
        ShowSoulbinding();
    else
        ShowExtraction();
    SetCost();
}

void SoulBinderUI::ShowExtraction() {
    Fade(soulbindCanvas, false);
    if (auto* stage = stageExtraction.get()) stage->SetGearBonus(-1, nullptr, false);
    Fade(extractionCanvas, true);
    Fade(tooltipCanvasGroup, true);
}

// Prepares the imbue view from scratch: the binder's affix on top, then the piece's own affixes in
// the rows.
void SoulBinderUI::ShowSoulbinding() {
    Fade(extractionCanvas, false);
    // An index picked for extraction must not count as the affix to replace; the player has to
    // choose again in this view.
    selectedIndex_ = -1;
    const auto& affix = selectedSoulbinder_->BindedAffix();
    const bool bindOnly = selectedSoulbinder_->itemRarity != Gear::Rarity::Supreme;
    if (auto* stage = stageSoulbinding.get()) stage->SetGearBonus(0, affix ? &*affix : nullptr, bindOnly);
    Fade(tooltipCanvasGroup, false);
    const Gear::GearInstance* piece = selectedGear();
    for (std::size_t i = 0; i < soulbindingSelectables.size(); ++i)
        if (auto* row = soulbindingSelectables[i].get())
            row->SetGearBonus(static_cast<int>(i), piece && i < piece->gearBonuses.size() ? &piece->gearBonuses[i] : nullptr, false);
    const bool full = piece && static_cast<int>(piece->gearBonuses.size()) >= Gear::GearInstance::kMaxAffixes;
    // Below four the affix goes to the next free row; with four the player picks the one to replace.
    if (!full) StageSoulbindAffix(-1);
    Fade(soulbindablesCanvas, full);
    Fade(soulbindCanvas, true);
}

// Previews the result without touching the piece. Each call rewrites all rows, so the row staged
// before gets its own affix back. A negative index means the first free row: with 2 affixes it
// becomes 2, the third row.
void SoulBinderUI::StageSoulbindAffix(int index) {
    const Gear::GearInstance* piece = selectedGear();
    if (!piece || !selectedSoulbinder_) return;
    if (index < 0) index = static_cast<int>(piece->gearBonuses.size());
    const auto& affix = selectedSoulbinder_->BindedAffix();
    const bool bindOnly = selectedSoulbinder_->itemRarity != Gear::Rarity::Supreme;
    for (std::size_t i = 0; i < soulbindingSelectables.size(); ++i)
        if (auto* row = soulbindingSelectables[i].get()) {
            if (static_cast<int>(i) == index)
                row->SetGearBonus(index, affix ? &*affix : nullptr, bindOnly);
            else
                row->SetGearBonus(static_cast<int>(i), i < piece->gearBonuses.size() ? &piece->gearBonuses[i] : nullptr, false);
        }
}

std::string SoulBinderUI::LevelMessage() const {
    const Gear::GearInstance* piece = selectedGear();
    return Ui("GearLv") + ": " + Foundation::Utils::FormatExtendedNumber(piece ? piece->GearLevel + 1 : 0) + "\n" + Ui("Required") +
           ": " + std::to_string(selectedSoulbinder_ ? selectedSoulbinder_->bindableLevel : 0);
}

void SoulBinderUI::Refuse(const std::string& text) { Message(text); }

// Tests the selection first, since the later checks dereference it. Each failure shows its own
// message, so this is not a silent query. Whether the binder is already filled is not tested here;
// Extract and ExtractWithNoFees do that beforehand.
bool SoulBinderUI::CanExtract() {
    const Gear::GearInstance* piece = selectedGear();
    if (!piece) return Refuse(Ui("SelectGear")), false;
    if (!selectedSoulbinder_) return Refuse(Ui("SelectSoulbinder")), false;
    if (!selectedAffix_) return Refuse(Ui("SelectTrait")), false;
    // GearLevel counts from 0 while the player sees it from 1. For a bindableLevel of 10, a stored
    // 9 passes as 10 and a stored 8 is refused as 9.
    if (piece->GearLevel + 1 < selectedSoulbinder_->bindableLevel) return Refuse(LevelMessage()), false;
    if (selectedAffix_->soulBinded) return Refuse(Ui("CannotExtractBinded")), false;
    return true;
}

// Keeps a stat from appearing twice on a piece. The comparison uses isPercentage, while
// isPercentageOnUI only shapes the text.
std::string SoulBinderUI::SuitableAffix(const Gear::GearInstance& piece, const GearBonusInstance* chosen,
                                        const GearBonusInstance& binderAffix) {
    const std::string refusal = "<color=#F1BD43>" + PieceName(piece) + "</color> " + Ui("HasAlreadyAffix") + "\n<color=#E72F3E>" +
                                Foundation::GetStatText(binderAffix.stat, binderAffix.isPercentageOnUI) + "</color>";
    // The primary and secondary stats cannot be replaced, so a match there refuses whatever row is
    // chosen. An unset secondary is skipped.
    if (SameStat(binderAffix, piece.Primary.stat, piece.Primary.isPercentage) ||
        (piece.Secondary.stat != Combat::Stats::NONE && SameStat(binderAffix, piece.Secondary.stat, piece.Secondary.isPercentage)))
        return refusal;
    bool suitable = true;
    // A duplicate is allowed only if it is the affix being replaced. If row 1 already has the
    // binder's stat, choosing row 1 passes and choosing row 2 is refused. With nothing chosen, any
    // match refuses.
    for (const GearBonusInstance& a : piece.gearBonuses)
        if (SameStat(a, binderAffix.stat, binderAffix.isPercentage))
            suitable = chosen && SameStat(*chosen, binderAffix.stat, binderAffix.isPercentage);
    return suitable ? std::string() : refusal;
}

bool SoulBinderUI::CanBind() {
    const Gear::GearInstance* piece = selectedGear();
    if (!piece) return Refuse(Ui("SelectGear")), false;
    if (!selectedSoulbinder_) return Refuse(Ui("SelectSoulbinder")), false;
    if (piece->GearLevel + 1 < selectedSoulbinder_->bindableLevel) return Refuse(LevelMessage()), false;
    const auto& held = selectedSoulbinder_->BindedAffix();
    // An empty binder has nothing to give.
    if (!held || !selectedSoulbinder_->Soulbinded()) return Refuse(Ui("SelectSoulbinder")), false;
    // Below the maximum the chosen index is ignored and the affix is appended, so chosen stays
    // null. A full piece needs a valid choice, and an affix that is itself soul-bound cannot be
    // replaced.
    const bool full = static_cast<int>(piece->gearBonuses.size()) >= Gear::GearInstance::kMaxAffixes;
    const GearBonusInstance* chosen = nullptr;
    if (full && selectedIndex_ >= 0 && selectedIndex_ < static_cast<int>(piece->gearBonuses.size()))
        chosen = &piece->gearBonuses[static_cast<std::size_t>(selectedIndex_)];
    if (chosen) {
        if (chosen->soulBinded) return Refuse(Ui("CannotImbueBinded")), false;
    } else if (full) {
        return Refuse(Ui("SelectTrait")), false;
    }
    if (std::string refusal = SuitableAffix(*piece, chosen, *held); !refusal.empty()) return Refuse(refusal), false;
    return true;
}

// Names the affix and the target piece, plus the affix to be lost when the piece is full. With
// bindOnly, which callers set for any rarity but Supreme, the value is written as +?.
std::string SoulBinderUI::GenerateBindingMessage(const GearBonusInstance& affix, bool bindOnly) const {
    const Gear::GearInstance* piece = selectedGear();
    std::string text = fmt::format("{2} <color=#E72F3E>{0} {1}</color>\n", Foundation::GetStatText(affix.stat, affix.isPercentageOnUI),
                                   bindOnly ? std::string("+?") : Foundation::Utils::FormatStatValue(affix.currentValue, affix.isPercentageOnUI),
                                   Ui("Soulbind"));
    if (!piece) return text;
    if (static_cast<int>(piece->gearBonuses.size()) < Gear::GearInstance::kMaxAffixes) {
        text += fmt::format("{1} <color=#F1BD43>{0}</color>", PieceName(*piece), Ui("To"));
    } else if (selectedIndex_ >= 0 && selectedIndex_ < static_cast<int>(piece->gearBonuses.size())) {
        const GearBonusInstance& old = piece->gearBonuses[static_cast<std::size_t>(selectedIndex_)];
        text += fmt::format("{2} <color=#FFE92B>{0} {1}</color>\n", Foundation::GetStatText(old.stat, old.isPercentageOnUI),
                            Foundation::Utils::FormatStatValue(old.currentValue, old.isPercentageOnUI), Ui("ToReplace"));
        text += fmt::format("{1} <color=#F1BD43>{0}</color>", PieceName(*piece), Ui("From"));
    }
    return text;
}

// Only sends the confirmation request; nothing is paid or changed. The dereferences below rely on
// CanExtract having just passed.
void SoulBinderUI::RaiseExtractRequest() {
    if (!CanExtract()) {
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    GameStaticEvents::InvokeRequestMessageEvent(
        RequestType::ExtractBonus,
        fmt::format("{0}\n<color=#E72F3E>{1} {2}</color>\n{3} <color=#F1BD43>{4}</color>", Ui("Extract"),
                    Foundation::GetStatText(selectedAffix_->stat, selectedAffix_->isPercentageOnUI),
                    Foundation::Utils::FormatStatValue(selectedAffix_->currentValue, selectedAffix_->isPercentageOnUI), Ui("From"),
                    PieceName(*selectedGear())));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
}

void SoulBinderUI::RaiseSoulbindRequest() {
    if (!CanBind()) {
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    // CanBind has made sure that the binder holds an affix, so BindedAffix can be dereferenced
    // here.
    GameStaticEvents::InvokeRequestMessageEvent(
        RequestType::ImbueBonus, GenerateBindingMessage(*selectedSoulbinder_->BindedAffix(),
                                                        selectedSoulbinder_->itemRarity != Gear::Rarity::Supreme));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
}

void SoulBinderUI::Extract() {
    if (!selectedGear() || !selectedSoulbinder_ || !selectedAffix_) return;
    if (selectedSoulbinder_->Soulbinded()) {
        Message(Ui("CannotExtractToSb"));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    // Checked again at confirmation: the window may have stayed open while things changed.
    if (!CanExtract()) return;
    // Checked after all the other conditions, directly before the spending event, so a refused
    // extraction costs nothing.
    if (!TownPayments::CanAfford(selectedSoulbinder_->extractCost)) {
        Message(Ui("InsuffRozuvovToExtract"));
        return;
    }
    GameStaticEvents::InvokeRozuvovSpentEvent(selectedSoulbinder_->extractCost);
    ExtractAffix();
}

void SoulBinderUI::ExtractWithNoFees() {
    if (!selectedGear() || !selectedSoulbinder_ || !selectedAffix_) return;
    if (selectedSoulbinder_->Soulbinded()) {
        Message(Ui("CannotExtractToSb"));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    // The video ends later, when the window may be gone, so the callback holds a handle and tests
    // it instead of capturing this. The piece or the selection may also have changed, hence the
    // second CanExtract.
    Engine::Handle<SoulBinderUI> self(this);
    TownPayments::ShowRewardedVideo(
        "extract-trait",
        [self] {
            if (SoulBinderUI* s = self.get(); s && s->CanExtract()) s->ExtractAffix();
        },
        [] { TownPayments::VideoFailed(); });
}

// Shared by the paid and the video path, so it does not deal with cost itself.
void SoulBinderUI::ExtractAffix() {
    Gear::GearInstance* piece = selectedGear();
    auto* inventories = InventoriesManager::TryInstance();
    if (!piece || !selectedSoulbinder_ || !inventories || selectedIndex_ < 0) return;
    std::optional<GearBonusInstance> affix = piece->ExtractAffix(selectedIndex_);
    if (!affix) return;
    // The binder takes the affix first, because the record on the next line is written from what
    // it then holds. Both need selectedSoulbinder_, so the selection is cleared only afterwards.
    selectedSoulbinder_->Soulbind(*affix);
    inventories->AddSoulbinder(selectedSoulbinder_->InstanceID, selectedSoulbinder_->BindedAffix());
    ClearGearSelected();
    ClearSoulbinderSelected();
    for (auto& row : tooltipSelectables)
        if (auto* r = row.get()) r->SetDefault();
    FillSoulbinders();
    DisplaySlots();
    HideViews();
    SetBinding(false);
    GameStaticEvents::InvokeGearInstanceSelectedEvent(nullptr, -1);
    Message(Ui("ExtractionSuccessful"));
    // Saved last, so that the changed piece and the binder's record go into the same save.
    TownPayments::SaveAccount();
}

// Gives the number of affixes, meaning append, unless the piece is full and a row is chosen. With
// 2 affixes and index 1 it returns 2; with 4 affixes and index 1 it returns 1. A full piece
// without a choice gives 4, which CanBind has to stop.
int SoulBinderUI::ImbuePosition() const {
    const Gear::GearInstance* piece = selectedGear();
    const int count = piece ? static_cast<int>(piece->gearBonuses.size()) : 0;
    return selectedIndex_ < 0 || count < Gear::GearInstance::kMaxAffixes ? count : selectedIndex_;
}

void SoulBinderUI::Soulbind() {
    if (!selectedGear() || !selectedSoulbinder_) return;
    if (!CanBind()) return;
    const int position = ImbuePosition();
    if (!TownPayments::CanAfford(selectedSoulbinder_->soulBindCost)) {
        Message(Ui("InsuffRozuvovToBind"));
        return;
    }
    GameStaticEvents::InvokeRozuvovSpentEvent(selectedSoulbinder_->soulBindCost);
    ImbueAffix(position);
}

void SoulBinderUI::SoulbindWithNoFees() {
    if (!selectedGear() || !selectedSoulbinder_) return;
    const int position = ImbuePosition();
    Engine::Handle<SoulBinderUI> self(this);
    // As with extraction, the affix goes in only from the success callback, and only if CanBind
    // still holds by then.
    TownPayments::ShowRewardedVideo(
        "imbue-trait",
        [self, position] {
            if (SoulBinderUI* s = self.get(); s && s->CanBind()) s->ImbueAffix(position);
        },
        [] { TownPayments::VideoFailed(); });
}

void SoulBinderUI::ImbueAffix(int position) {
    Gear::GearInstance* piece = selectedGear();
    auto* inventories = InventoriesManager::TryInstance();
    if (!piece || !selectedSoulbinder_ || !inventories || !selectedSoulbinder_->BindedAffix()) return;
    const GearBonusInstance affix = *selectedSoulbinder_->BindedAffix();
    // Copied because ClearSoulbinderSelected drops the pointer before the id is used.
    const std::string binderId = selectedSoulbinder_->InstanceID;
    piece->ImbueAffix(&affix, position);
    ClearGearSelected();
    ClearSoulbinderSelected();
    // Has to come before the refill, or the used binder would be listed again with its recorded
    // affix.
    inventories->RemoveSoulbinder(binderId);
    FillGear();
    FillSoulbinders();
    DisplaySlots();
    HideViews();
    SetBinding(false);
    GameStaticEvents::InvokeAchievementProgressEvent(Meta::AchievementType::InfinitePotentials, 1, 0);
    GameStaticEvents::InvokeGearInstanceSelectedEvent(nullptr, -1);
    Message(Ui("AffixImbued"));
    TownPayments::SaveAccount();
}

void SoulBinderUI::StaticEvents_OnGameEvent(std::string_view gameEvent) {
    // Other game events are ignored. On an inventory change the lists and slots are rebuilt, but
    // the current selection and the open view stay as they are.
    if (gameEvent != "InvContChanged") return;
    FillGear();
    FillSoulbinders();
    DisplaySlots();
}

// Looks for the slot that shows the given piece and gathers the slots first if needed. Returns
// null when no slot shows it, so the caller must test the result.
GearSlotUI* SoulBinderUI::GetGearSlot(const std::string& gearInstanceId) {
    if (!slotsFound_) FindSlots();
    for (const auto& s : gearSlots_)
        if (GearSlotUI* slot = s.get(); slot && slot->CompareId(gearInstanceId)) return slot;
    return nullptr;
}

// Takes the first active slot that holds a binder. It does not gather slots itself, so nothing
// happens before the window has been displayed once.
void SoulBinderUI::SelectAnySoulbinderSlot() {
    for (const auto& s : soulBinderSlots_)
        if (SoulbinderSlotUI* slot = s.get(); slot && slot->object().activeSelf() && slot->soulBinder()) {
            slot->SelectSoulbinder();
            return;
        }
}

// Brings the window back to its unselected state while leaving it open. The null event lets other
// listeners drop the piece too.
void SoulBinderUI::CleanTutorialWindow() {
    FillGear();
    FillSoulbinders();
    DisplaySlots();
    ClearGearSelected();
    ClearSoulbinderSelected();
    GameStaticEvents::InvokeGearInstanceSelectedEvent(nullptr, -1);
    SetBinding(false);
    HideViews();
}

}  // namespace Duskreach::Items
