#pragma once
// The question that offers a tour, with its follow and skip buttons; one offer at a time.
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

#include <functional>
#include <string>

namespace Duskreach::UI {

struct TourOffer {
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    Engine::Handle<Engine::Text> text;
    Engine::Handle<Engine::Button> followButton;
    Engine::Handle<Engine::Button> skipButton;

    // Up and waiting for an answer (not fading out).
    bool shown() const;
    // Shows the question and fades it in; a press of either button takes both buttons' handlers
    // away and fades the question out before calling its own.
    void Show(Engine::Component& owner, const std::string& question, std::function<void()> follow,
              std::function<void()> skip);
    void Hide(Engine::Component& owner);

private:
    Engine::RoutineHandle fade_;
};

}  // namespace Duskreach::UI
