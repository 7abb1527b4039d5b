/*
 * Drives the HUD switcher through static events and checks which request windows and screens end
 * up visible. A request event opens the windows of its kind and hides those of other kinds, while
 * show and hide events move whole screen groups and fade the command bar out and in. Fades take
 * several frames, so the tests step the world between an event and its check, and the same object
 * is often checked in mid-fade and again after it. Some tests stop the time scale, which is global
 * and has to be restored afterwards.
 */
#include "ui/hud_display_manager.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/time.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "foundation/shared/game_static_events.h"
#include "support/canvas_fixture.h"
#include "ui/hud_switcher_layout.h"
#include "ui/show_hide_ui.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;
using Meta::RequestType;

// Builds two screens, a command bar and three request windows under one switcher. The screens
// differ in their fade so that both ways of closing are covered, and closes and confirms are
// recorded for the tests to read.
class HUDisplayManagerTest : public Testing::CanvasFixture {
protected:
    HUDisplayManagerTest() {
        commands = &root->AddComponent<Engine::CanvasGroup>();
        for (auto [name, category, fade] : {std::tuple{"Inventory", HudCategory::Inventory, true},
                                            std::tuple{"Crafter", HudCategory::Crafter, false}}) {
            // The component sits on the outer object and toggles the child window. The outer
            // object therefore stays active while its screen is closed.
            Engine::Object& screen = world.CreateObject(name, root);
            Engine::Object& window = Engine::CreatePanel(screen, "Window", Engine::RectTransform::Stretch(), Engine::Color::Black()).object();
            window.AddComponent<Engine::CanvasGroup>();
            ShowHideUI& ui = screen.AddComponent<ShowHideUI>();
            ui.toggleWindow = &window;
            ui.hudCategory = category;
            ui.fadeWindow = fade;
            screens.push_back(&ui);
        }
        // Has no ShowHideUI, so the switcher must leave it out of its count: three objects go in
        // and two screens are expected.
        Engine::Object& plain = world.CreateObject("NoScreen", root);
        // The order given here fixes the indexes used throughout: window 0 is the generic message,
        // 1 and 2 are the craft requests with a confirm button.
        hud = &BuildHudSwitcher(world.CreateObject("Scene"), {.screens = {&screens[0]->object(), &screens[1]->object(), &plain},
                                        .commands = commands,
                                        .windows = {{.type = RequestType::GenericMessage},
                                                    {.type = RequestType::CraftRequest, .confirm = true},
                                                    {.type = RequestType::CraftRequest, .confirm = true, .confirmKey = "Craft"}}});
        // Subscribed before the first step, so the closes that the first frame causes are recorded
        // too.
        listening += GameStaticEvents::OnHideHUD.Subscribe([this](HudCategory c) { closed.push_back(c); });
        // Two windows of one kind open together; the upper one takes the keys.
        for (int i : {1, 2}) hud->requestMessages[i]->confirmButton->onClick.AddListener([this] { ++confirmed; });
        world.Step(0.016f);
    }
    // The time scale outlives the fixture, so a test that paused the game would otherwise leave
    // the next one paused.
    ~HUDisplayManagerTest() override { Engine::Time::SetTimeScale(1.f); }

    std::vector<bool> Active() const {
        std::vector<bool> out;
        for (const auto& window : hud->requestMessages) out.push_back(window->object().activeSelf());
        return out;
    }
    // Runs whole frames of 0.02 s until the given time is covered, so it can overshoot by about a
    // frame. Checks made in mid-fade keep a margin for that.
    void Seconds(float seconds) {
        for (float t = 0.f; t < seconds; t += 0.02f) world.Step(0.02f);
    }

    Engine::CanvasGroup* commands = nullptr;
    std::vector<ShowHideUI*> screens;
    HUDisplayManager* hud = nullptr;
    std::vector<HudCategory> closed;
    int confirmed = 0;
    // Declared after the vector its callback writes to, so it is destroyed before that vector.
    Engine::Connections listening;
};

TEST_F(HUDisplayManagerTest, TheNewestRequestShowsItsKindsWindowsAndPopupsAreLeftAlone) {
    EXPECT_EQ(hud->ScreenCount(), 2u) << "an object without a screen is skipped";
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage, "The bag is full.");
    world.Step(0.016f);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(hud->requestMessages[0]->messageText->text(), "The bag is full.");

    // A popup request is meant for another display. The open window must keep both its visibility
    // and its text.
    GameStaticEvents::InvokeRequestMessageEvent(RequestType::PopupMessage, "for the persistent popup");
    world.Step(0.016f);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(hud->requestMessages[0]->messageText->text(), "The bag is full.");

    GameStaticEvents::InvokeRequestMessageEvent(RequestType::CraftRequest, "Craft 2 potions?");
    Seconds(0.3f);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, true})) << "both windows of the kind, none of the other";
    EXPECT_TRUE(hud->MessagesOpen());
    EXPECT_FLOAT_EQ(hud->messagesCanvasGroup->alpha, 1.f);
}

// Paused (time scale 0), the close fades on unscaled time; a request during that fade stays up.
TEST_F(HUDisplayManagerTest, ClosingFadesWhilePausedAndARequestDuringTheFadeStaysOpen) {
    Engine::Time::SetTimeScale(0.f);
    GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage, "One");
    Seconds(0.3f);
    hud->CloseMessages();
    // Input is cut off when the close begins, while the windows stay active until the fade has run
    // out. MessagesOpen therefore tells nothing about what is still drawn.
    EXPECT_FALSE(hud->MessagesOpen()) << "the layer stops taking input at once";
    Seconds(0.3f);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    EXPECT_FLOAT_EQ(hud->messagesCanvasGroup->alpha, 0.f);

    GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage, "Two");
    Seconds(0.3f);
    hud->CloseMessages();
    // Short enough to land inside the closing fade, which the new request then has to cancel.
    Seconds(0.1f);
    GameStaticEvents::InvokeRequestMessageEvent(RequestType::CraftRequest, "Three");
    // Waits longer than the abandoned fade would have needed. Had its ending still been pending,
    // it would have hidden the craft windows by now.
    Seconds(0.5f);
    EXPECT_TRUE(hud->MessagesOpen());
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, true}));
}

TEST_F(HUDisplayManagerTest, AScreenGroupOpensAloneAndAnnouncesItsCloseOnceItIsGone) {
    Seconds(0.3f);
    // Crafter comes first although it was added second: it has no fade and reports at once, while
    // Inventory reports when its fade is over.
    EXPECT_EQ(closed, (std::vector<HudCategory>{HudCategory::Crafter, HudCategory::Inventory}))
        << "the first frame hides every screen, each by its own close";
    closed.clear();
    Engine::Time::SetTimeScale(0.f);
    GameStaticEvents::InvokeShowHUD(HudCategory::Inventory);
    Seconds(0.3f);
    EXPECT_TRUE(screens[0]->toggleWindow->activeSelf());
    EXPECT_FALSE(screens[1]->toggleWindow->activeSelf()) << "another group's screen is not touched";
    EXPECT_FLOAT_EQ(commands->alpha, 0.f);

    // Opened and closed directly, without an event, to show that the announcement comes from the
    // screen itself. Inventory stays open meanwhile.
    screens[1]->Show();
    screens[1]->Hide();
    EXPECT_EQ(closed, std::vector<HudCategory>{HudCategory::Crafter}) << "without a fade the close is said at once";
    screens[0]->Hide();
    Seconds(0.1f);
    EXPECT_EQ(closed.size(), 1u) << "still fading";
    // Brings the total since Hide to about 0.25 s. The fade ends between the two checks, and the
    // close is announced with it.
    Seconds(0.15f);
    EXPECT_EQ(closed, (std::vector<HudCategory>{HudCategory::Crafter, HudCategory::Inventory}));
    EXPECT_FALSE(screens[0]->toggleWindow->activeSelf());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(commands->alpha, 1.f) << "any close brings the commands back";
}

// Played through the devices: Enter or south on the focused confirm, Escape or east to close.
TEST_F(HUDisplayManagerTest, ARequestIsAnsweredByKeyboardGamepadAndPointer) {
    Engine::InputService& input = world.GetService<Engine::InputService>();
    Engine::ScriptedInputDevice keyboard(input, Engine::DeviceKind::Keyboard, "Keys");
    Engine::ScriptedInputDevice pad(input, Engine::DeviceKind::Gamepad, "Pad");
    // Press and release fall in separate frames, so the input service sees a full tap and the next
    // tap counts as a new press.
    auto tap = [&](Engine::ScriptedInputDevice& device, std::string_view control) {
        device.Press(control);
        world.Step(0.016f);
        device.Release(control);
        world.Step(0.016f);
    };
    // The wait lets the opening fade finish before a key is sent.
    auto ask = [&] {
        GameStaticEvents::InvokeRequestMessageEvent(RequestType::CraftRequest, "Craft?");
        Seconds(0.3f);
    };
    ask();
    tap(keyboard, "enter");
    // Both craft windows add to this counter, so 1 rather than 2 shows that a single window took
    // the key.
    EXPECT_EQ(confirmed, 1);
    tap(keyboard, "escape");
    Seconds(0.3f);
    EXPECT_FALSE(hud->MessagesOpen());

    ask();
    tap(pad, "buttonSouth");
    EXPECT_EQ(confirmed, 2);
    tap(pad, "buttonEast");
    Seconds(0.3f);
    EXPECT_FALSE(hud->MessagesOpen());

    GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage, "Done.");
    Seconds(0.3f);
    // The generic window was built without a confirm, so the first button found in it is one that
    // closes.
    Click(hud->requestMessages[0]->object().GetComponentInChildren<Engine::Button>()->object());
    Seconds(0.3f);
    EXPECT_FALSE(hud->MessagesOpen());
}

}  // namespace
}  // namespace Duskreach::UI
