#include "player/tap_to_walk.h"

#include "engine/canvas/event_system.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/render/camera.h"
#include "foundation/shared/utils.h"
#include "foundation/settings/player_controls.h"
#include "player/character.h"
#include "player/player_controller.h"

namespace Duskreach::Player {

namespace {

bool KeysMove(const PlayerController& controller) {
    Foundation::PlayerControls* controls = controller.controls();
    return controls && controls->Movement().Move.ReadValue<Engine::Vec2>().Magnitude() > PlayerController::kDeadZone;
}

}  // namespace

void TapToWalk::Tick() {
    Engine::World& world = object().world();
    const auto* input = world.FindService<Engine::InputService>();
    const auto* events = world.FindService<Engine::EventSystem>();
    const Engine::Camera* camera = Engine::Camera::main();
    Character* c = Foundation::Utils::Character();
    PlayerController* controller = c ? c->object().GetComponent<PlayerController>() : nullptr;
    if (!input || !camera || !controller) return;
    const bool pressed = input->GetMouseButtonDown(0) || (input->touchCount() > 0 && input->GetTouch(0).phase == Engine::TouchPhase::Began);
    // Where the press is now: a tap lands where the finger went down, and a click may come in the
    // same frame as the move, before the event system has seen the pointer there.
    if (pressed) {
        if (events) events->RaycastAll(input->pointerPosition(), hits_);
        if (!events || (hits_.empty() && !events->PressedUiThisFrame())) target_ = camera->ScreenToWorldPoint(input->pointerPosition());
    }
    if (!target_) return;
    const Engine::Vec2 way = *target_ - c->object().position().xy();
    // Keys or the stick take over at once; an input-less controller (a screen is open) stops it.
    if (way.Magnitude() < kArrived || controller->IsPlayerInputDisabled() || KeysMove(*controller)) {
        target_.reset();
        controller->MovementInput(Engine::Vec2{});
        controller->MovePointerUp();
        return;
    }
    controller->MovementInput(way.Normalized());
}

}  // namespace Duskreach::Player
