#pragma once
// The presentation of a guided tour, shared by the tower's and the town's tutorials: a dimming
// overlay, the camera gliding to points of interest, a pulsing highlight frame, a text typed word
// by word (character by character in Simplified Chinese) and a tap to go on.
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "engine/flow/tween.h"
#include "engine/render/material.h"
#include "ui/world_space_poi.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Duskreach::Cameras {
class CameraTarget;
}
namespace Duskreach::Engine {
class InputService;
class Object;
}  // namespace Duskreach::Engine

namespace Duskreach::UI {

class TourPresenter : public Engine::Component {
public:
    static constexpr float kWordWait = 0.12f;
    static constexpr float kCharacterWait = 0.06f;
    static constexpr float kGlideSeconds = 1.f;

    Engine::Handle<Cameras::CameraTarget> cameraTarget;
    Engine::Handle<Engine::CanvasGroup> backgroundCanvGr;
    Engine::Handle<Engine::CanvasGroup> highlightCanvGr;
    Engine::Handle<Engine::Image> highlight;
    Engine::Handle<Engine::Text> messageBox;
    // The scene's object for a point's target key; none leaves the camera where it is. An object
    // of the interface gets the highlight frame laid over it.
    std::function<Engine::Object*(std::string_view key)> resolveTarget;

    // Glides the camera to the point (when it has an object) and places the frame and the text.
    Engine::Routine FocusOnPointOfInterest(const WorldSpacePOI& point);
    Engine::Routine ShowText(std::string text);
    Engine::Routine HideText();
    void StartHighlightTween();
    void StopHighlightTween();
    // The camera back on the character, waiting for its arrival.
    Engine::Routine ReturnCamera(const Engine::Object* character);
    Engine::Routine FadeOverlay(float to, float seconds);
    void PlaceText(const WorldSpacePOI& point);
    // The overlay takes the pointer (and stops the game under it from getting it) or lets it by.
    void SetOverlayBlocking(bool blocking);

    // A press of the primary mouse button or a finger on the screen; Enter, Space and the
    // gamepad's south button do the same for keyboard and gamepad players.
    static bool TapOrClick(const Engine::InputService& input);
    Engine::Routine WaitForTap();
    static bool IsNonSpaceSeparatedLanguage();
    // The point's text in the tutorial table.
    static std::string PointText(const WorldSpacePOI& point);

    float highlightAlpha() const;
    bool pulsing() const { return highlightTween_.active(); }

protected:
    // The highlight's own material copy; the frame and the text hidden. The tours call it before
    // their first frame, once their widgets are set.
    void PreparePresentation();
    void OnDestroy() override;

private:
    void PlaceHighlight(const WorldSpacePOI& point, Engine::Object* target);

    std::shared_ptr<Engine::Material> highlightMaterial_;
    Engine::Tween highlightTween_;
    Engine::RoutineHandle highlightFade_;
    int alpha_ = 0;
};

}  // namespace Duskreach::UI
