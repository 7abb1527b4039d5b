#pragma once
// The interface command router, one for the whole game: while a gamepad is plugged in it enables
// the "UICommands" set and passes the sticks (every frame) and the sixteen buttons (on each
// press) to the receiver on top of a stack. Receivers push and pop themselves through
// GameStaticEvents::OnControllerCommandAdd / OnControllerCommandRemove. Only a device change
// registers a gamepad, so one plugged in before the router exists counts once it is added again.
// The focus navigation of the windows works beside it and does not need it.
#include "engine/core/connection.h"
#include "engine/flow/routine.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_service.h"
#include "engine/save/persistent_singleton.h"

#include <memory>
#include <vector>

namespace Duskreach::Foundation {
class UICommands;
}

namespace Duskreach::UI {

class IControllerCommand;

class UICommandsManager : public Engine::PersistentSingleton<UICommandsManager> {
public:
    static constexpr const char* kObjectName = "UICommandsManager";

    UICommandsManager();
    ~UICommandsManager() override;

    bool CanExecuteCommand() const { return controllerActive_ && !stack_.empty() && current_; }
    bool controllerActive() const { return controllerActive_; }
    bool inputsRegistered() const { return registered_; }
    IControllerCommand* currentCommand() const { return current_; }
    std::size_t stackSize() const { return stack_.size(); }

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;

private:
    void HandleDeviceChange(const Engine::InputDevice& device, Engine::InputDeviceChange change);
    void Push(IControllerCommand* command);
    void Pop(IControllerCommand* command);
    void RegisterInputs();
    void DeregisterInputs();
    void RestartSticks();
    static Engine::Routine StickRoutine(Engine::Handle<UICommandsManager> self);

    std::unique_ptr<Foundation::UICommands> commands_;
    Engine::InputAction* leftStick_ = nullptr;
    Engine::InputAction* rightStick_ = nullptr;
    std::vector<IControllerCommand*> stack_;
    IControllerCommand* current_ = nullptr;
    bool controllerActive_ = false;
    bool registered_ = false;
    Engine::RoutineHandle sticks_;
    Engine::Connections listening_;
    Engine::Connections buttons_;
};

}  // namespace Duskreach::UI
