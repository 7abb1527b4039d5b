/*
 * Offers the town's tours and plays the accepted ones. The town tour is offered from OnStart, the
 * others when a game event carries their name; a name that comes while an offer or a tour is up
 * waits in a queue. Following starts PlayTour, which drives the presenter step by step and at its
 * end takes the next name from the queue; skipping marks the tour seen and does the same. The seen
 * flags are what is saved, and once all are set a load reports the whole tutorial as done.
 */
#include "ui/town_scene_tutorial.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/localization.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "gear/gear_instance.h"
#include "items/equipable_gear.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "items/soul_binder.h"
#include "player/camera_target.h"
#include "player/character.h"
#include "player/player_controller.h"

#include <algorithm>

namespace Duskreach::UI {

namespace {

// The tours that PlayTour or OnEnable treat specially. These names must match entries of kTours,
// or FlagOf finds no flag and the tour is not offered.
constexpr std::string_view kTown = "TownSceneTutorial";
constexpr std::string_view kGuildHall = "GuildHallTutorial";
constexpr std::string_view kRefining = "BlacksmithRefining";
constexpr std::string_view kSoulbind = "CrafterSoulbind";

void EnableCharacter(bool enabled) {
    if (Player::Character* character = Foundation::Utils::Character())
        if (Player::PlayerController* controller = character->playerController.get()) controller->SetEnableCharacter(enabled);
}

}  // namespace

// The flags stand in the same order as the names in kTours, and PointsOf relies on the same order
// for its lists; a new tour needs its entry at the same place in each. An unknown name gives null,
// which callers use as the test for a valid tour.
bool* TownSceneTutorial::FlagOf(std::string_view name) {
    bool* flags[] = {&flags_.townTutorial,       &flags_.guildHallTutorial, &flags_.blacksmithTutorial, &flags_.blacksmithRefineTutorial,
                     &flags_.crafterTutorial,    &flags_.soulbinderTutorial, &flags_.glyphTutorial};
    for (std::size_t i = 0; i < kTours.size(); ++i)
        if (kTours[i] == name) return flags[i];
    return nullptr;
}

const std::vector<WorldSpacePOI>* TownSceneTutorial::PointsOf(std::string_view name) const {
    const std::vector<WorldSpacePOI>* lists[] = {&points.worldSpacePOIs, &points.guildHallPOIs, &points.blacksmithCraftingPOIs,
                                                 &points.blacksmithRefiningPOIs, &points.craftingPOIs, &points.craftingSoulbindPOIs,
                                                 &points.glyphPOIs};
    for (std::size_t i = 0; i < kTours.size(); ++i)
        if (kTours[i] == name) return lists[i];
    return nullptr;
}

bool TownSceneTutorial::Seen(std::string_view name) const {
    const bool* flag = const_cast<TownSceneTutorial*>(this)->FlagOf(name);
    return flag && *flag;
}

bool TownSceneTutorial::TurnOffTutorial() const {
    return std::all_of(kTours.begin(), kTours.end(), [this](std::string_view name) { return Seen(name); });
}

void TownSceneTutorial::OnEnable() {
    Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
        // Other game events pass through here too: a name that is no tour, or one already seen, is
        // dropped.
        if (name == kTown || !FlagOf(name) || Seen(name)) return;
        PromptTutorial(name);
    }));
}

void TownSceneTutorial::OnStart() {
    // With the tutorial already done the component removes its whole object before any widget is
    // prepared.
    if (townTutorialDone && townTutorialDone()) {
        Remove();
        return;
    }
    PreparePresentation();
    if (offer.canvasGroup) offer.canvasGroup->object().SetActive(false);
    if (Engine::CanvasGroup* overlay = backgroundCanvGr.get()) {
        overlay->alpha = 0.f;
        overlay->blocksRaycasts = false;
        overlay->interactable = false;
        overlay->object().SetActive(false);
    }
    if (!flags_.townTutorial) PromptTutorial(kTown);
}

void TownSceneTutorial::Remove() {
    WithdrawFromSaving();
    object().world().Destroy(object());
}

void TownSceneTutorial::PromptTutorial(std::string_view name) {
    if (!FlagOf(name)) return;
    // One offer at a time: a later one waits until the open one is answered and its tour is over.
    if (offer.shown() || tour_.alive()) {
        // A name already waiting is not queued twice.
        if (std::find(waiting_.begin(), waiting_.end(), name) == waiting_.end()) waiting_.emplace_back(name);
        return;
    }
    const std::string tour(name);
    offer.Show(*this, Engine::Localization::GetString("UI_Strings", tour), [this, tour] { FollowTutorial(tour); },
               [this, tour] {
                   SkipTutorial(tour);
                   if (!waiting_.empty()) {
                       const std::string next = waiting_.front();
                       waiting_.pop_front();
                       PromptTutorial(next);
                   }
               });
}

void TownSceneTutorial::FollowTutorial(std::string_view name) {
    if (!FlagOf(name) || tour_.alive()) return;
    // The routine gets its own string, because the view may not outlive this call.
    tour_ = Engine::Routines::Start(*this, PlayTour(std::string(name)));
}

void TownSceneTutorial::SkipTutorial(std::string_view name) {
    if (bool* flag = FlagOf(name)) *flag = true;
}

std::shared_ptr<Items::EquipableGear> TownSceneTutorial::GiveTutorialGear() {
    if (!tutorialGear) return nullptr;
    auto gear = std::static_pointer_cast<Items::EquipableGear>(tutorialGear->Copy());
    // The copy gets its own instance id, so that taking the loan back by id removes this piece and
    // no other gear of the player.
    gear->AssignNewInstanceId();
    Gear::GearInstance* piece = Items::OwnGearPiece(*gear);
    Items::InventoriesManager::Instance().AddGear(*gear, 1);
    if (piece) piece->GainGearExperience(kTutorialGearExperience);
    return gear;
}

std::shared_ptr<Items::SoulBinder> TownSceneTutorial::GiveTutorialSoulbinder() {
    if (!tutorialSoulbinder) return nullptr;
    auto binder = std::static_pointer_cast<Items::SoulBinder>(tutorialSoulbinder->Copy());
    binder->AssignNewInstanceId();
    // The loaned binder starts with no affix bound, and it is recorded under its new id before the
    // item itself is added.
    binder->BindAffix(std::nullopt);
    Items::InventoriesManager& inventories = Items::InventoriesManager::Instance();
    inventories.AddSoulbinder(binder->InstanceID, binder->BindedAffix());
    inventories.AddItem(*binder, 1);
    return binder;
}

Engine::Routine TownSceneTutorial::PlayTour(std::string name) {
    // Seen from the start: a tour broken off is not offered again.
    SkipTutorial(name);
    // In these two tours the character is held still and the camera is brought back to it at the
    // end.
    const bool walking = name == kTown || name == kGuildHall;
    // The hooks and stops are copied into the routine's frame, so changes to the members during a
    // tour don't disturb the one being played.
    const TourStepHooks hooks = [&] {
        auto found = stepHooks.find(name);
        return found == stepHooks.end() ? TourStepHooks{} : found->second;
    }();
    const std::vector<WorldSpacePOI> stops = PointsOf(name) ? *PointsOf(name) : std::vector<WorldSpacePOI>{};
    std::shared_ptr<Items::EquipableGear> lentGear;
    std::shared_ptr<Items::SoulBinder> lentBinder;
    if (name == kSoulbind) {
        lentGear = GiveTutorialGear();
        lentBinder = GiveTutorialSoulbinder();
    }
    if (hooks.begin) hooks.begin();
    // Blocks before the fade begins, so clicks don't reach the game while the overlay is still
    // darkening.
    SetOverlayBlocking(true);
    if (walking) EnableCharacter(false);
    co_await FadeOverlay(1.f, 0.5f);
    co_await Engine::WaitSeconds(1.f);

    // The first stop is an introduction: it shows its text without moving the camera or framing
    // anything. The loop therefore starts at 1, and the hooks get the stop's index in the full
    // list.
    if (!stops.empty()) {
        PlaceText(stops.front());
        co_await ShowText(PointText(stops.front()));
        co_await WaitForTap();
        co_await HideText();
        if (hooks.textErased) hooks.textErased(0);
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (hooks.pointShown) hooks.pointShown(static_cast<int>(i));
        co_await FocusOnPointOfInterest(stops[i]);
        // The last stop of the refining tour goes without a frame: with four stops, i = 3 gives 3
        // + 1 < 4, which is false.
        const bool framed = name != kRefining || i + 1 < stops.size();
        if (framed) StartHighlightTween();
        co_await ShowText(PointText(stops[i]));
        co_await WaitForTap();
        StopHighlightTween();
        co_await HideText();
        if (hooks.textErased) hooks.textErased(static_cast<int>(i));
        // Longer than the frame's 0.25 second fade out, so the frame is gone before the next stop
        // places it anew.
        co_await Engine::WaitSeconds(0.5f);
    }

    if (walking) {
        Player::Character* character = Foundation::Utils::Character();
        // Awaited before the overlay clears and control returns, so the player doesn't start
        // moving while the camera is still elsewhere.
        co_await ReturnCamera(character ? &character->object() : nullptr);
    }
    co_await FadeOverlay(0.f, 0.5f);
    if (walking) {
        if (Cameras::CameraTarget* camera = cameraTarget.get()) camera->FocusOnPlayer();
        EnableCharacter(true);
    }
    SetOverlayBlocking(false);
    if (messageBox) messageBox->object().SetActive(false);
    // The loan goes back, with the binder's affix record; the gear manager forgets the piece.
    if (Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance()) {
        if (lentBinder) {
            inventories->RemoveItem(*lentBinder, 1);
            inventories->RemoveSoulbinder(lentBinder->InstanceID);
        }
        if (lentGear) inventories->RemoveGear(lentGear->InstanceID);
    }
    if (hooks.end) hooks.end();
    // This routine is still running here, so without the reset tour_ would count as alive and
    // PromptTutorial would put the next name back in the queue instead of offering it.
    tour_.Reset();
    if (!waiting_.empty()) {
        const std::string next = waiting_.front();
        waiting_.pop_front();
        PromptTutorial(next);
    }
}

// The identifier is the object's name, so renaming the object changes it.
std::string TownSceneTutorial::GetGuid() const { return object().name(); }

std::string TownSceneTutorial::OnSave() { return Engine::ToJsonText(flags_); }

void TownSceneTutorial::OnLoad(const std::string& text) {
    // Read into a local first, so a text that fails to parse leaves the current flags as they
    // were.
    TownTutorialFlags read;
    std::string error;
    if (!Engine::FromJsonText(text, read, &error)) {
        Engine::Log::Error("Failed to deserialize TownSceneTutorial data: {}", error);
        return;
    }
    flags_ = read;
    // Once this is reported, an OnStart that finds townTutorialDone true removes the component.
    if (TurnOffTutorial() && setTownTutorialDone) setTownTutorialDone();
}

}  // namespace Duskreach::UI
