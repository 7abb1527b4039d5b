// The gamepad command router: what reaches the receiver on top of the stack, and when nothing does.
#include "ui/ui_commands_manager.h"

#include "engine/core/world.h"
#include "engine/input/scripted_input_device.h"
#include "foundation/shared/game_static_events.h"
#include "ui/i_controller_command.h"

#include <gtest/gtest.h>

#include <memory>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;

// Records what it is sent, in order; the tests read these lists to see what was forwarded.
struct Receiver : IControllerCommand {
    std::vector<ControllerButton> buttons;
    std::vector<Engine::Vec2> leftSticks;
    void OnButtonDown(ControllerButton button) override { buttons.push_back(button); }
    void OnLeftStick(Engine::Vec2 value) override { leftSticks.push_back(value); }
};

class UICommandsManagerTest : public ::testing::Test {
protected:
    // The router is handed the addresses of below and top, so it has to go before they do, and
    // this body runs before the members are destroyed. The extra frame lets the destruction take
    // effect.
    ~UICommandsManagerTest() override {
        if (UICommandsManager* m = UICommandsManager::TryInstance()) world.Destroy(m->object());
        world.Step(0.016f);
    }
    Engine::InputService& input() { return world.GetService<Engine::InputService>(); }
    // Creating the device plugs it in and destroying it unplugs it. Assigning over a live pad
    // would add the new device before the old one leaves, so the tests reset pad first.
    void PlugIn() { pad = std::make_unique<Engine::ScriptedInputDevice>(input(), Engine::DeviceKind::Gamepad, "Pad"); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.016f);
    }
    // A press and release of a gamepad control.
    void Tap(const char* control) {
        // One frame down and one frame up, so the next tap of the same control is a new press.
        pad->Press(control);
        Frames(1);
        pad->Release(control);
        Frames(1);
    }
    // The router takes up gamepads that are added while it runs, so this has to be called, with
    // its frame, before PlugIn.
    UICommandsManager& Router() {
        UICommandsManager& router = UICommandsManager::Instance();
        Frames(1);
        return router;
    }

    // Declared before pad and so destroyed after it, because the device is tied to this world's
    // input service.
    Engine::World world;
    std::unique_ptr<Engine::ScriptedInputDevice> pad;
    Receiver below, top;
};

TEST_F(UICommandsManagerTest, OnlyTheTopReceiverHearsTheButtonsAndTheSticks) {
    Router();
    PlugIn();
    GameStaticEvents::InvokeControllerCommandAddEvent(&below);
    GameStaticEvents::InvokeControllerCommandAddEvent(&top);
    const std::pair<const char*, ControllerButton> buttons[] = {
        {"buttonSouth", ControllerButton::AButton},  {"buttonEast", ControllerButton::BButton},
        {"buttonWest", ControllerButton::XButton},   {"buttonNorth", ControllerButton::YButton},
        {"dpad/up", ControllerButton::DPadUp},       {"dpad/down", ControllerButton::DPadDown},
        {"dpad/left", ControllerButton::DPadLeft},   {"dpad/right", ControllerButton::DPadRight},
        {"start", ControllerButton::StartButton},    {"select", ControllerButton::SelectButton},
        {"leftShoulder", ControllerButton::L1Button}, {"rightShoulder", ControllerButton::R1Button},
    };
    for (const auto& [control, button] : buttons) {
        Tap(control);
        // ASSERT because back() on an empty vector is undefined. Checking the last entry after
        // each tap ties the button to its control.
        ASSERT_FALSE(top.buttons.empty()) << control;
        EXPECT_EQ(top.buttons.back(), button) << control;
    }
    pad->Set("leftStick", Engine::Vec2{0.f, 1.f});
    Frames(2);
    ASSERT_FALSE(top.leftSticks.empty());
    // Direction and rough size are enough here; the exact 1 is not required.
    EXPECT_GT(top.leftSticks.back().y, 0.5f);
    EXPECT_TRUE(below.buttons.empty());
    EXPECT_TRUE(below.leftSticks.empty());
}

TEST_F(UICommandsManagerTest, RemovingAReceiverThatIsNotOnTopLeavesTheStack) {
    UICommandsManager& router = Router();
    GameStaticEvents::InvokeControllerCommandAddEvent(&below);
    GameStaticEvents::InvokeControllerCommandAddEvent(&top);
    // below lies under top at this point, so the removal is ignored: the stack stays at two, and
    // below comes back as the current one when top goes.
    GameStaticEvents::InvokeControllerCommandRemoveEvent(&below);
    EXPECT_EQ(router.stackSize(), 2u);
    EXPECT_EQ(router.currentCommand(), &top);
    GameStaticEvents::InvokeControllerCommandRemoveEvent(&top);
    EXPECT_EQ(router.currentCommand(), &below);
    GameStaticEvents::InvokeControllerCommandRemoveEvent(&below);
    EXPECT_EQ(router.currentCommand(), nullptr);
    // A remove on an empty stack is harmless.
    GameStaticEvents::InvokeControllerCommandRemoveEvent(&below);
    EXPECT_EQ(router.stackSize(), 0u);
}

TEST_F(UICommandsManagerTest, WithAnEmptyStackNothingIsForwarded) {
    UICommandsManager& router = Router();
    PlugIn();
    Tap("buttonSouth");
    pad->Set("leftStick", Engine::Vec2{1.f, 0.f});
    Frames(2);
    EXPECT_TRUE(router.controllerActive());
    // An active gamepad is not enough: without a receiver on the stack there is nobody to send a
    // command to.
    EXPECT_FALSE(router.CanExecuteCommand());
    // Pushed afterwards, the receiver hears only what comes after.
    GameStaticEvents::InvokeControllerCommandAddEvent(&top);
    EXPECT_TRUE(top.buttons.empty());
}

TEST_F(UICommandsManagerTest, UnpluggingStopsForwardingUntilAGamepadIsAddedAgain) {
    Router();
    PlugIn();
    GameStaticEvents::InvokeControllerCommandAddEvent(&top);
    pad.reset();
    Frames(1);
    Engine::ScriptedInputDevice keyboard(input(), Engine::DeviceKind::Keyboard, "Keys");
    Frames(1);
    EXPECT_FALSE(UICommandsManager::Instance().controllerActive()) << "a keyboard is no gamepad";
    PlugIn();
    Tap("buttonEast");
    // The whole list is compared, so the press has to arrive exactly once even though a gamepad
    // was plugged in twice.
    EXPECT_EQ(top.buttons, std::vector<ControllerButton>{ControllerButton::BButton});
    pad.reset();
    Frames(1);
    // Cleared after the unplugging, so a stick value sent during the next three frames would show.
    top.leftSticks.clear();
    Frames(3);
    EXPECT_TRUE(top.leftSticks.empty());
    EXPECT_FALSE(UICommandsManager::Instance().inputsRegistered());
}

TEST_F(UICommandsManagerTest, AGamepadPluggedInBeforeTheRouterCountsOnlyOnceAddedAgain) {
    PlugIn();
    Frames(1);
    UICommandsManager& router = Router();
    GameStaticEvents::InvokeControllerCommandAddEvent(&top);
    Tap("buttonSouth");
    EXPECT_TRUE(top.buttons.empty());
    EXPECT_FALSE(router.controllerActive());
    // Unlike the first pad, the new one arrives while the router is running, and that is what
    // makes it count.
    pad.reset();
    PlugIn();
    Tap("buttonSouth");
    // One entry only: the tap made on the first pad is not delivered later.
    EXPECT_EQ(top.buttons, std::vector<ControllerButton>{ControllerButton::AButton});
}

}  // namespace
}  // namespace Duskreach::UI
