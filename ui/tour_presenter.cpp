/*
 * Carries out the single steps of a tour as routines the caller awaits in turn: fade the overlay,
 * place the frame and text, glide the camera, type the message, wait for a tap, erase it.
 * PreparePresentation has to run first, since it sets up the material copy and the property id
 * that the pulse uses. The highlight fades on two levels: its canvas group brings the frame in and
 * out, while a looping tween moves the material's _Alpha.
 */
#include "ui/tour_presenter.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "engine/flow/tweens.h"
#include "engine/input/input_service.h"
#include "engine/render/utf8.h"
#include "engine/text/localization.h"
#include "foundation/shared/utils.h"
#include "player/camera_target.h"

#include <memory>
#include <vector>

namespace Duskreach::UI {

namespace {

// Keeps empty pieces so that each blank can be accounted for when the text is erased: two blanks
// between "a" and "b" give "a", "" and "b". An empty text gives one empty piece.
std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == ' ')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

}  // namespace

void TourPresenter::PreparePresentation() {
    alpha_ = Engine::Shader::PropertyToID("_Alpha");
    if (highlightCanvGr) highlightCanvGr->object().SetActive(false);
    if (messageBox) messageBox->object().SetActive(false);
    // The pulse works on a copy, so no other image that shares the material blinks with it.
    if (Engine::Image* image = highlight.get(); image && !highlightMaterial_) {
        highlightMaterial_ = image->material() ? Engine::Material::CopyOf(*image->material())
                                               : std::make_shared<Engine::Material>("TourHighlight");
        image->SetMaterial(highlightMaterial_);
    }
}

void TourPresenter::OnDestroy() { highlightTween_.Kill(); }

float TourPresenter::highlightAlpha() const { return highlightMaterial_ ? highlightMaterial_->GetFloat(alpha_, 1.f) : 1.f; }

void TourPresenter::SetOverlayBlocking(bool blocking) {
    if (Engine::CanvasGroup* overlay = backgroundCanvGr.get()) {
        overlay->blocksRaycasts = blocking;
        overlay->interactable = blocking;
        // Unblocking leaves the object active, because the highlight and the message are its
        // children and would vanish with it.
        if (blocking) overlay->object().SetActive(true);
    }
}

Engine::Routine TourPresenter::FadeOverlay(float to, float seconds) {
    co_await Foundation::Utils::FadeCanvasGroup(backgroundCanvGr, seconds, to);
}

void TourPresenter::PlaceText(const WorldSpacePOI& point) {
    if (Engine::Text* text = messageBox.get())
        if (auto* rect = text->object().GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition({point.textPos[0], point.textPos[1]});
}

void TourPresenter::PlaceHighlight(const WorldSpacePOI& point, Engine::Object* target) {
    Engine::Image* frame = highlight.get();
    Engine::RectTransform* rect = frame ? frame->object().GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) return;
    // The point's own numbers hold for a target outside the interface, for no target, and when the
    // screen corners can't be had.
    Engine::Vec2 at{point.highlightPos[0], point.highlightPos[1]};
    Engine::Vec2 size{point.dimension[0], point.dimension[1]};
    // An interface target: the frame goes over it, from its corners on the screen to the
    // overlay's own units.
    Engine::RectTransform* shown = target ? target->GetComponent<Engine::RectTransform>() : nullptr;
    Engine::RectTransform* overlay = backgroundCanvGr ? backgroundCanvGr->object().GetComponent<Engine::RectTransform>() : nullptr;
    Engine::Vec2 t[4], o[4];
    if (shown && overlay && shown->GetScreenCorners(t) && overlay->GetScreenCorners(o)) {
        const float sw = o[2].x - o[0].x, sh = o[2].y - o[0].y;
        const Engine::Rect local = overlay->rect();
        if (sw > 0.f && sh > 0.f) {
            // Factors from screen lengths to overlay units. With an overlay 1920 by 1080 on screen
            // and 960 by 540 in its own units, both are 0.5. A target from (1000, 600) to (1200,
            // 700) has its centre 140 and 110 from the overlay's, so the frame goes to (70, 55)
            // with size 116 by 66, the 16 being a margin of 8 on each side.
            const float kx = local.width / sw, ky = local.height / sh;
            at = {((t[0].x + t[2].x) * 0.5f - (o[0].x + o[2].x) * 0.5f) * kx,
                  ((t[0].y + t[2].y) * 0.5f - (o[0].y + o[2].y) * 0.5f) * ky};
            size = {(t[2].x - t[0].x) * kx + 16.f, (t[2].y - t[0].y) * ky + 16.f};
        }
    }
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta(size);
}

// The point is taken by reference, so the caller must keep it alive while awaiting this; PlayTour
// holds its stops in its own frame. The frame and text are placed in any case, but the camera
// moves only for a target without a RectTransform, and the routine then ends on its arrival.
Engine::Routine TourPresenter::FocusOnPointOfInterest(const WorldSpacePOI& point) {
    Engine::Object* target = point.target.empty() || !resolveTarget ? nullptr : resolveTarget(point.target);
    PlaceHighlight(point, target);
    PlaceText(point);
    Cameras::CameraTarget* camera = cameraTarget.get();
    if (!target || !camera || target->GetComponent<Engine::RectTransform>()) co_return;
    auto arrived = std::make_shared<bool>(false);
    camera->ClearTargetGroup();
    camera->FocusOnTarget(*target, kGlideSeconds, [arrived] { *arrived = true; });
    // The awaited condition holds a plain pointer into the flag this frame keeps: a condition
    // holding a shared pointer was destroyed twice at the routine's end by this compiler.
    const bool* done = arrived.get();
    co_await Engine::WaitUntil([done] { return *done; });
}

// Without a camera or a character it ends at once, so a tour can await it without checking first.
Engine::Routine TourPresenter::ReturnCamera(const Engine::Object* character) {
    Cameras::CameraTarget* camera = cameraTarget.get();
    if (!camera || !character) co_return;
    auto arrived = std::make_shared<bool>(false);
    camera->ClearTargetGroup();
    camera->FocusOnTarget(*character, kGlideSeconds, [arrived] { *arrived = true; });
    // The awaited condition holds a plain pointer into the flag this frame keeps: a condition
    // holding a shared pointer was destroyed twice at the routine's end by this compiler.
    const bool* done = arrived.get();
    co_await Engine::WaitUntil([done] { return *done; });
}

// Takes the text by value, since the routine reads it again after its waits. The box is checked
// after each wait because it may be destroyed meanwhile.
Engine::Routine TourPresenter::ShowText(std::string text) {
    Engine::Handle<Engine::Text> box = messageBox;
    if (!box) co_return;
    box->object().SetActive(true);
    box->SetText("");
    std::string shown;
    if (IsNonSpaceSeparatedLanguage()) {
        // The loop has no step of its own: DecodeUtf8 moves i past the character it reads, so a
        // multi-byte character is never shown in halves.
        for (std::size_t i = 0; i < text.size();) {
            Engine::AppendUtf8(shown, Engine::DecodeUtf8(text, i));
            box->SetText(shown);
            co_await Engine::WaitSeconds(kCharacterWait);
            if (!box) co_return;
        }
    } else {
        for (const std::string& piece : SplitAtBlanks(text)) {
            shown += piece;
            shown += ' ';
            box->SetText(shown);
            co_await Engine::WaitSeconds(kWordWait);
            if (!box) co_return;
        }
    }
    // Drops the blank the word loop leaves at the end; HideText counts on the box holding exactly
    // the pieces and the blanks between them.
    box->SetText(text);
}

Engine::Routine TourPresenter::HideText() {
    Engine::Handle<Engine::Text> box = messageBox;
    if (!box) co_return;
    const std::vector<std::string> pieces = SplitAtBlanks(box->text());
    std::string left = box->text();
    for (std::size_t n = pieces.size(); n-- > 0;) {
        // The last piece goes alone, every earlier one with the blank after it.
        const std::size_t cut = pieces[n].size() + (n + 1 < pieces.size() ? 1 : 0);
        left.erase(left.size() - std::min(cut, left.size()));
        box->SetText(left);
        co_await Engine::WaitFrames(1);
        if (!box) co_return;
    }
    box->SetText("");
}

void TourPresenter::StartHighlightTween() {
    Engine::CanvasGroup* group = highlightCanvGr.get();
    if (!group) return;
    group->object().SetActive(true);
    // Also stops a fade out still running from StopHighlightTween, which would otherwise
    // deactivate the frame just shown.
    highlightFade_.Kill();
    highlightFade_ = Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(highlightCanvGr, 0.5f, 1.f));
    highlightTween_.Kill();
    if (!highlightMaterial_) return;
    // Held weakly, so the tween doesn't keep the material alive and skips its write once the
    // material is gone.
    std::weak_ptr<Engine::Material> material = highlightMaterial_;
    const int id = alpha_;
    // One second from 0 to 1, then back, without end; StopHighlightTween, OnDestroy or a new start
    // kills it.
    highlightTween_ = Engine::Tweens::FromTo<float>(0.f, 1.f, 1.f, [material, id](float a) {
        if (auto m = material.lock()) m->SetFloat(id, a);
    }, {.ease = Engine::Ease::InOutQuad, .loops = -1, .loopType = Engine::LoopType::Yoyo, .owner = &object()});
}

void TourPresenter::StopHighlightTween() {
    highlightTween_.Kill();
    Engine::CanvasGroup* group = highlightCanvGr.get();
    if (!group) return;
    highlightFade_.Kill();
    // The frame is deactivated only after its fade. The caller isn't held up: the fade runs on as
    // a routine of this component.
    highlightFade_ = Engine::Routines::Start(*this, [](Engine::Handle<Engine::CanvasGroup> g) -> Engine::Routine {
        co_await Foundation::Utils::FadeCanvasGroup(g, 0.25f, 0.f);
        if (g) g->object().SetActive(false);
    }(highlightCanvGr));
}

bool TourPresenter::TapOrClick(const Engine::InputService& input) {
    return input.GetMouseButtonDown(0) || input.touchCount() > 0 || input.GetKeyDown("enter") ||
           input.GetKeyDown("space") || input.WasPressedThisFrame(Engine::DeviceKind::Gamepad, "buttonSouth");
}

Engine::Routine TourPresenter::WaitForTap() {
    Engine::InputService* input = &object().world().GetService<Engine::InputService>();
    // The condition is tested again until it holds, so the press that ends the wait is read
    // straight from the input service, whatever widget lies under it.
    co_await Engine::WaitUntil([input] { return TapOrClick(*input); });
}

bool TourPresenter::IsNonSpaceSeparatedLanguage() { return Engine::Localization::SelectedLocale().code == "zh-Hans"; }

std::string TourPresenter::PointText(const WorldSpacePOI& point) {
    // A point without a text key gives an empty message instead of a table lookup.
    return point.text.empty() ? std::string() : Engine::Localization::GetString("Table_Tutorial", point.text);
}

}  // namespace Duskreach::UI
