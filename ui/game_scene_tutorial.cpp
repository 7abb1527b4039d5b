/*
 * Offers a guided tour when the scene starts and, if accepted, runs it as one coroutine. OnStart
 * hides the offer and overlay, then removes the object when the done flag is set or else asks the
 * player, whose answer leads to Follow or Skip. The tour disables the character, steps through the
 * points of interest, then returns the camera, clears the overlay and gives control back. Skipping
 * and finishing both end in Remove, which destroys the object holding this component.
 */
#include "ui/game_scene_tutorial.h"

#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "foundation/shared/utils.h"
#include "player/camera_target.h"
#include "player/character.h"
#include "player/player_controller.h"

namespace Duskreach::UI {

namespace {

void EnableCharacter(Player::Character* character, bool enabled) {
    if (character)
        if (Player::PlayerController* controller = character->playerController.get()) controller->SetEnableCharacter(enabled);
}

}  // namespace

void GameSceneTutorial::OnStart() {
    PreparePresentation();
    if (offer.canvasGroup) offer.canvasGroup->object().SetActive(false);
    if (Engine::CanvasGroup* overlay = backgroundCanvGr.get()) {
        overlay->object().SetActive(false);
        overlay->blocksRaycasts = false;
    }
    // Without the callback the tour counts as not done and is offered.
    if (towerTutorialDone && towerTutorialDone()) {
        Remove();
        return;
    }
    PromptFollowTutorial();
}

void GameSceneTutorial::PromptFollowTutorial() {
    offer.Show(*this, Engine::Localization::GetString("UI_Strings", "GameSceneTutorial"), [this] { Follow(); },
               [this] { Skip(); });
}

void GameSceneTutorial::Follow() {
    // A repeated call while the tour runs starts nothing, so two tours cannot compete for the same
    // overlay and camera.
    if (!tour_.alive()) tour_ = Engine::Routines::Start(*this, PlayTowerTutorial());
}

void GameSceneTutorial::Skip() {
    if (setTowerTutorialDone) setTowerTutorialDone();
    Remove();
}

void GameSceneTutorial::Remove() { object().world().Destroy(object()); }

Engine::Routine GameSceneTutorial::PlayTowerTutorial() {
    // Done from the start: a tour broken off is not offered again.
    if (setTowerTutorialDone) setTowerTutorialDone();
    SetOverlayBlocking(true);
    Player::Character* character = Foundation::Utils::Character();
    // Kept as a handle because the character may be destroyed during the waits that follow.
    Engine::Handle<Engine::Object> characterObject(character ? &character->object() : nullptr);
    EnableCharacter(character, false);
    co_await FadeOverlay(1.f, 0.5f);
    co_await Engine::WaitSeconds(1.f);

    // A copy, so changes to the member list during the waits cannot disturb the loop or its
    // references.
    const std::vector<WorldSpacePOI> points = tutorialPointsOfInterests;
    // The first point only has its text placed, without a camera focus, which is why the loop
    // starts at 1.
    if (!points.empty()) {
        PlaceText(points.front());
        co_await ShowText(PointText(points.front()));
        co_await WaitForTap();
        co_await HideText();
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        co_await FocusOnPointOfInterest(points[i]);
        // The last point gets no highlight: with four points, indices 1 and 2 have one and 3 does
        // not.
        const bool framed = i + 1 < points.size();
        if (framed) StartHighlightTween();
        co_await ShowText(PointText(points[i]));
        co_await WaitForTap();
        StopHighlightTween();
        co_await HideText();
        co_await Engine::WaitSeconds(0.5f);
    }

    co_await ReturnCamera(characterObject.get());
    co_await FadeOverlay(0.f, 0.5f);
    if (Cameras::CameraTarget* camera = cameraTarget.get()) camera->FocusOnPlayer();
    // Looked up again, since the character found at the start may have been replaced during the
    // tour.
    Player::Character* now = Foundation::Utils::Character();
    EnableCharacter(now, true);
    SetOverlayBlocking(false);
    if (messageBox) messageBox->object().SetActive(false);
    Remove();
}

}  // namespace Duskreach::UI
