/*
 * Builds a tour's widgets and hands them to the presenter and the offer through their handles. The
 * highlight and the message hang under the overlay, while the offer's panel sits beside it under
 * the canvas root, so the question can show while the overlay is fully transparent. The canvas
 * groups start at alpha 0 and the offer's panel inactive, until TourOffer::Show and the
 * presenter's routines bring them up.
 */
#include "ui/tour_layout.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/localization.h"
#include "ui/tour_offer.h"
#include "ui/tour_presenter.h"

namespace Duskreach::UI {

void BuildTourLayout(Engine::World& world, const std::string& name, TourPresenter& presenter, TourOffer& offer) {
    using Engine::RectTransform;
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, name + "Canvas", 30);
    Engine::Object& root = canvas.object();

    Engine::Image& overlay = Engine::CreatePanel(root, "TutorialOverlay", RectTransform::Stretch(), {0.f, 0.f, 0.f, 0.6f});
    // Starts out letting the pointer through, so the stretched panel does not take input outside a
    // tour; SetOverlayBlocking switches this.
    presenter.backgroundCanvGr =
        &overlay.object().AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false, .blocksRaycasts = false});

    // Anchored at the centre because PlaceHighlight works out positions as offsets from the
    // overlay's centre. The 200 by 200 size lasts until it sets another.
    Engine::Image& frame = Engine::CreatePanel(overlay.object(), "TutorialHighlight", RectTransform::At({0.5f, 0.5f}, {}, {200.f, 200.f}),
                                               {1.f, 0.85f, 0.25f, 0.35f});
    frame.SetRaycastTarget(false);
    presenter.highlight = &frame;
    presenter.highlightCanvGr = &frame.object().AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f, .blocksRaycasts = false});

    Engine::Text& message = Engine::CreateLabel(overlay.object(), "TutorialMessage", RectTransform::At({0.5f, 0.5f}, {}, {900.f, 220.f}),
                                                Engine::TextDef{.fontSize = 40.f});
    presenter.messageBox = &message;

    Engine::Image& question = Engine::CreatePanel(root, "TutorialOffer", RectTransform::At({0.5f, 0.5f}, {0.f, 120.f}, {900.f, 300.f}),
                                                  {0.1f, 0.1f, 0.16f, 0.94f});
    offer.canvasGroup = &question.object().AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    offer.text = &Engine::CreateLabel(question.object(), "OfferText", RectTransform::At({0.5f, 1.f}, {0.f, -90.f}, {840.f, 150.f}),
                                      Engine::TextDef{.fontSize = 34.f});
    // The two buttons stand 360 apart and are 300 wide, which leaves a gap of 60 between them.
    Engine::Button& follow = Engine::CreateButton(question.object(), "FollowTutorialButton",
                                                  RectTransform::At({0.5f, 0.f}, {-180.f, 60.f}, {300.f, 80.f}),
                                                  Engine::Localization::GetString("UI_Strings", "FollowTutorial"));
    Engine::Button& skip = Engine::CreateButton(question.object(), "SkipTutorialButton",
                                                RectTransform::At({0.5f, 0.f}, {180.f, 60.f}, {300.f, 80.f}),
                                                Engine::Localization::GetString("UI_Strings", "SkipTutorial"));
    offer.followButton = &follow;
    offer.skipButton = &skip;
    // Keyboard and gamepad: the focus starts on follow; Escape skips.
    Engine::FocusScope& keys = question.object().AddComponent<Engine::FocusScope>();
    keys.firstFocus = &follow;
    Engine::Handle<Engine::Button> skipHandle(&skip);
    // Cancelling goes through the button's own click, so it answers just as a press does and has
    // no effect once Hide has removed the listeners.
    keys.onCancel = [skipHandle] {
        if (Engine::Button* b = skipHandle.get()) b->onClick.Invoke();
    };
    question.object().SetActive(false);
}

}  // namespace Duskreach::UI
