/*
 * Routes gamepad input to whichever receiver is on top of a stack. Device changes drive
 * everything: an added gamepad enables the command set, subscribes the buttons and starts the
 * stick routine, and the other branch undoes all three. Buttons arrive as events while sticks are
 * polled each frame, but both pass through CanExecuteCommand and then current_, which Push and Pop
 * keep equal to the top of the stack.
 */
#include "ui/ui_commands_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "foundation/settings/ui_commands.h"
#include "foundation/shared/game_static_events.h"
#include "ui/i_controller_command.h"

#include <utility>

namespace Duskreach::UI {

using Foundation::GameStaticEvents;

// Defined here, where UICommands is a complete type; the header only forward declares it, and the
// unique_ptr needs the full type to delete it.
UICommandsManager::UICommandsManager() = default;
UICommandsManager::~UICommandsManager() = default;

void UICommandsManager::OnInstanceCreate() {
    Engine::InputService& input = object().world().GetService<Engine::InputService>();
    try {
        // If this throws, commands_ stays null, so RegisterInputs returns at once and the stick
        // pointers stay null.
        commands_ = std::make_unique<Foundation::UICommands>(input);
    } catch (const Engine::InputError& error) {
        // Without the command set the gamepad still works the windows through their focus.
        Engine::Log::Error("The interface commands could not be read: {}", error.what());
    }
    listening_ += input.deviceChanged.Subscribe(this, &UICommandsManager::HandleDeviceChange);
    listening_ += GameStaticEvents::OnControllerCommandAdd.Subscribe(this, &UICommandsManager::Push);
    listening_ += GameStaticEvents::OnControllerCommandRemove.Subscribe(this, &UICommandsManager::Pop);
}

// Listening ends first so that no device change can register inputs again during teardown. The
// commands go last, because DeregisterInputs still disables them and the stick pointers refer to
// actions inside them.
void UICommandsManager::OnInstanceDestroy() {
    listening_.Clear();
    sticks_.Kill();
    DeregisterInputs();
    commands_.reset();
}

void UICommandsManager::HandleDeviceChange(const Engine::InputDevice& device, Engine::InputDeviceChange change) {
    if (device.kind != Engine::DeviceKind::Gamepad) return;
    if (change == Engine::InputDeviceChange::Added) {
        RegisterInputs();
        RestartSticks();
        controllerActive_ = object().world().GetService<Engine::InputService>().currentGamepad() != nullptr;
    } else {
        DeregisterInputs();
        sticks_.Kill();
        controllerActive_ = false;
    }
}

// The same receiver pushed twice takes two entries and needs two pops.
void UICommandsManager::Push(IControllerCommand* command) {
    if (!command) return;
    stack_.push_back(command);
    current_ = stack_.back();
}

void UICommandsManager::Pop(IControllerCommand* command) {
    // Strictly last in, first out: a receiver that is not on top stays where it is.
    if (stack_.empty() || stack_.back() != command) return;
    stack_.pop_back();
    current_ = stack_.empty() ? nullptr : stack_.back();
}

void UICommandsManager::RegisterInputs() {
    // The registered_ check keeps a second added gamepad from subscribing the buttons again, which
    // would deliver each press twice.
    if (!commands_ || registered_) return;
    Foundation::UICommands::CommandsActions& map = commands_->Commands();
    map.Enable();
    leftStick_ = &map.LeftStick;
    rightStick_ = &map.RightStick;
    const std::pair<Engine::InputAction*, ControllerButton> buttons[] = {
        {&map.AButton, ControllerButton::AButton},     {&map.BButton, ControllerButton::BButton},
        {&map.XButton, ControllerButton::XButton},     {&map.YButton, ControllerButton::YButton},
        {&map.Up, ControllerButton::DPadUp},           {&map.Down, ControllerButton::DPadDown},
        {&map.Left, ControllerButton::DPadLeft},       {&map.Right, ControllerButton::DPadRight},
        {&map.Start, ControllerButton::StartButton},   {&map.Select, ControllerButton::SelectButton},
        {&map.LT1, ControllerButton::L1Button},        {&map.LT2, ControllerButton::L2Button},
        {&map.LT3, ControllerButton::L3Button},        {&map.RT1, ControllerButton::R1Button},
        {&map.RT2, ControllerButton::R2Button},        {&map.RT3, ControllerButton::R3Button},
    };
    for (const auto& [action, button] : buttons)
        buttons_ += action->performed.Subscribe([this, button = button](const Engine::InputActionContext&) {
            // The receiver is looked up at the press, not at registration, so stack changes need
            // no new subscription. The button is captured by value because the table is gone by
            // then.
            if (CanExecuteCommand()) current_->OnButtonDown(button);
        });
    registered_ = true;
}

void UICommandsManager::DeregisterInputs() {
    buttons_.Clear();
    leftStick_ = nullptr;
    rightStick_ = nullptr;
    if (commands_ && registered_) commands_->Commands().Disable();
    registered_ = false;
}

void UICommandsManager::RestartSticks() {
    // Killing the old routine first leaves one poller; two would report each stick twice a frame.
    sticks_.Kill();
    sticks_ = Engine::Routines::Start(*this, StickRoutine(this), {.segment = Engine::RoutineSegment::Unscaled});
}

Engine::Routine UICommandsManager::StickRoutine(Engine::Handle<UICommandsManager> self) {
    while (self) {
        if (self->CanExecuteCommand() && self->leftStick_) self->current_->OnLeftStick(self->leftStick_->ReadValue<Engine::Vec2>());
        // The left stick's receiver may have popped itself.
        if (self->CanExecuteCommand() && self->rightStick_)
            self->current_->OnRightStick(self->rightStick_->ReadValue<Engine::Vec2>());
        // The handle is tested again after each wait, before self is touched.
        co_await Engine::NextFrame();
    }
}

}  // namespace Duskreach::UI
