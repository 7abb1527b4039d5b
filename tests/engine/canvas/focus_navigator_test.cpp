/*
 * Plays scripted keyboard and gamepad input into a small canvas and checks which widget ends up
 * framed, clicked or cancelled. The fixture builds a window with a two-by-two grid of buttons
 * under a FocusScope. Tap feeds a control through world steps, and Framed works out the focused
 * widget from the recorded draw calls. Listeners note clicks and cancels in the fixture, so a test
 * can tell both what a key did and what it left alone. Changes to the scene or the keys need a
 * world step before Framed can show their result.
 */
#include "engine/canvas/focus_navigator.h"

#include "engine/canvas/focus_scope.h"
#include "engine/input/input_actions.h"
#include "engine/input/scripted_input_device.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_service.h"
#include "support/canvas_fixture.h"
#include "support/recording_graphics.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

namespace Duskreach::Engine {
namespace {

// What game code sees of Enter and Escape in its own tick.
class KeyProbe : public Component {
public:
    // Both flags latch: once a tick has seen the key they stay true, so a test may check them
    // after several steps, but must check for false before the key is let through.
    bool sawEnter = false;
    bool sawEscape = false;

protected:
    void Tick() override {
        const auto& input = object().world().GetService<InputService>();
        sawEnter = sawEnter || input.GetKeyDown("enter");
        sawEscape = sawEscape || input.GetKeyDown("escape");
    }
};

class FocusNavigatorTest : public Testing::CanvasFixture {
protected:
    FocusNavigatorTest() {
        // The raw pointer is taken before the move, because SetDevice receives the ownership and
        // the fixture still has to read the recorded calls.
        auto device = std::make_unique<Testing::RecordingGraphics>(IntSize{1280, 720});
        graphics = device.get();
        world.GetService<RenderService>().SetDevice(std::move(device));
        window = &CreatePanel(*root, "Window", RectTransform::At({0.5f, 0.5f}, {}, {1000.f, 700.f}), Color{0.1f, 0.1f, 0.1f, 1.f}).object();
        scope = &window->AddComponent<FocusScope>();
        scope->onCancel = [this] { ++cancels; };
        // A B
        // C D
        for (auto [name, at] : {std::pair{"A", Vec2{-200.f, 150.f}}, {"B", Vec2{200.f, 150.f}}, {"C", Vec2{-200.f, -50.f}},
                                {"D", Vec2{200.f, -50.f}}}) {
            // The name serves as object name and label alike; Framed returns the object name, so
            // the tests compare against these letters.
            Button& b = CreateButton(*window, name, RectTransform::At({0.5f, 0.5f}, at, {300.f, 100.f}), name);
            // Each click appends its button's name, so the string keeps the order as well as the
            // number: A and then B gives "AB".
            b.onClick.AddListener([this, n = std::string(name)] { clicks += n; });
            buttons[name] = &b;
        }
        // One step before the test body lets the scope take its first focus and the frame be
        // drawn; the first test expects A without pressing anything.
        world.Step(kFrame);
    }

    // Press and release each get their own step, so the press is seen as held for a frame and a
    // second Tap of the same control counts as a new press.
    void Tap(ScriptedInputDevice& device, std::string_view control) {
        device.Press(control);
        world.Step(kFrame);
        device.Release(control);
        world.Step(kFrame);
    }

    // The widget the drawn frame goes around: its visible box lies inside the frame's, with no
    // more than the frame's width to spare on any side.
    std::string Framed() const {
        // The frame is recognised by its colour alone, so nothing else in these scenes may be
        // drawn in exactly this colour, or the bounds below would grow to include it.
        const Rgba8 colour = ToRgba8(FocusNavigator::kOutlineColor);
        // The bounds start inside out, so the first matching call sets both corners, and if no
        // call matches, lo stays above hi and the result is the empty string.
        Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const auto& call : graphics->calls()) {
            if (call.color != colour) continue;
            lo = {std::min(lo.x, call.min.x), std::min(lo.y, call.min.y)};
            hi = {std::max(hi.x, call.max.x), std::max(hi.y, call.max.y)};
        }
        if (lo.x > hi.x) return "";
        for (Object* o : AllWidgets()) {
            RectFrame f;
            if (!ResolveFrame(*o, f)) continue;
            Vec2 bl, tr;
            Box(f, bl, tr);
            // Only what a mask above lets show of it.
            for (const Object* p = o->parent(); p; p = p->parent()) {
                RectFrame m;
                if (!p->GetComponent<RectMask>() || !ResolveFrame(*p, m)) continue;
                Vec2 mbl, mtr;
                Box(m, mbl, mtr);
                bl = {std::max(bl.x, mbl.x), std::max(bl.y, mbl.y)};
                tr = {std::min(tr.x, mtr.x), std::min(tr.y, mtr.y)};
            }
            // The two extra pixels allow for rounding. The frame must enclose the visible box and
            // also fit it closely on all four sides; enclosing alone would let a large frame match
            // a small widget inside it.
            const float slack = FocusNavigator::kOutlinePixels + 2.f;
            if (lo.x <= bl.x && lo.y <= bl.y && hi.x >= tr.x && hi.y >= tr.y && bl.x - lo.x <= slack && hi.x - tr.x <= slack &&
                bl.y - lo.y <= slack && hi.y - tr.y <= slack)
                return o->name();
        }
        // A frame was drawn but fits no widget. This differs from the empty string, which means no
        // frame at all.
        return "?";
    }

    // Maps two opposite corners to pixels and sorts them per axis, so bl is the lower corner even
    // if the mapping flips an axis. Two corners are enough only while the mapping does not rotate
    // the rectangle.
    static void Box(const RectFrame& f, Vec2& bl, Vec2& tr) {
        Vec2 a = f.toPixels.Apply(f.rect.min()), b = f.toPixels.Apply(f.rect.max());
        bl = {std::min(a.x, b.x), std::min(a.y, b.y)};
        tr = {std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    std::vector<Object*> AllWidgets() const {
        std::vector<Object*> out;
        for (Selectable* s : world.FindObjectsOfType<Selectable>()) out.push_back(&s->object());
        return out;
    }

    static constexpr float kFrame = 1.f / 60.f;
    Testing::RecordingGraphics* graphics = nullptr;
    // The devices take the world from the base class, which is built before these members, and
    // they exist before the constructor body runs.
    ScriptedInputDevice keyboard{world.GetService<InputService>(), DeviceKind::Keyboard};
    ScriptedInputDevice gamepad{world.GetService<InputService>(), DeviceKind::Gamepad};
    Object* window = nullptr;
    FocusScope* scope = nullptr;
    // Borrowed pointers to widgets that live in the world. Looking up a name that was never added
    // would insert a null pointer, so use only A to D.
    std::map<std::string, Button*> buttons;
    std::string clicks;
    int cancels = 0;
};

TEST_F(FocusNavigatorTest, TabAndTheArrowsMoveTheFocusAndItsFrameIsDrawn) {
    EXPECT_EQ(Framed(), "A");
    EXPECT_TRUE(buttons["A"]->isFocused());
    const std::pair<const char*, const char*> steps[] = {
        {"tab", "B"}, {"tab", "C"}, {"tab", "D"}, {"tab", "A"},  // reading order, wrapping
        {"rightArrow", "B"}, {"downArrow", "D"}, {"leftArrow", "C"}, {"upArrow", "A"}, {"upArrow", "A"},
    };
    // Each step starts where the previous one ended. Tab wraps from D to A, while the last upArrow
    // stays on A because arrows do not wrap.
    for (auto [key, expected] : steps) {
        Tap(keyboard, key);
        EXPECT_EQ(Framed(), expected) << "after " << key;
    }
    // No step follows this press, so Shift is already down in the frame that first sees Tab. Going
    // back from A wraps to D.
    keyboard.Press("leftShift");
    Tap(keyboard, "tab");
    EXPECT_EQ(Framed(), "D") << "Shift+Tab goes back";
    EXPECT_FALSE(buttons["A"]->isFocused());
    keyboard.Release("leftShift");
    world.Step(kFrame);
    // A quick Shift+Tab, the shift already up when the frame reads the keys.
    keyboard.Press("leftShift");
    // Both keys go down and up before the single step, so the order of the presses has to be kept
    // within the frame. From D, back is C and forward would be A, which tells the two apart.
    keyboard.Press("tab");
    keyboard.Release("tab");
    keyboard.Release("leftShift");
    world.Step(kFrame);
    EXPECT_EQ(Framed(), "C") << "a Shift+Tab within one frame goes back too";
}

TEST_F(FocusNavigatorTest, TheFocusStartsAtTheScopesFirstFocusAndSkipsWhatCannotBeUsed) {
    // The window goes down for a step so that the scope starts afresh when it returns; firstFocus
    // is set meanwhile and is used on that start.
    window->SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(Framed(), "") << "no scope, no frame";
    scope->firstFocus = buttons["D"];
    buttons["B"]->SetInteractable(false);
    window->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(Framed(), "D");
    // From D the first Tab wraps to A and the second passes over B to C. If B still counted, the
    // second would stop there.
    Tap(keyboard, "tab");
    Tap(keyboard, "tab");
    EXPECT_EQ(Framed(), "C") << "B is not interactable";
    // The focused one goes: the nearest left takes it.
    buttons["C"]->object().SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(Framed(), "A");
}

TEST_F(FocusNavigatorTest, ConfirmAndCancelOnTheKeyboardAndTheGamepad) {
    struct Case {
        ScriptedInputDevice* device;
        const char* confirm;
        const char* next;
        const char* cancel;
    };
    for (const Case& c : {Case{&keyboard, "enter", "rightArrow", "escape"}, Case{&keyboard, "numpadEnter", "rightArrow", "escape"},
                          Case{&gamepad, "buttonSouth", "dpad/right", "buttonEast"}}) {
        // All cases share one fixture, so the records are cleared for each.
        clicks.clear();
        cancels = 0;
        Tap(*c.device, c.confirm);
        Tap(*c.device, c.next);
        Tap(*c.device, c.confirm);
        EXPECT_EQ(clicks, "AB") << c.confirm;
        Tap(*c.device, c.cancel);
        EXPECT_EQ(cancels, 1) << c.cancel;
        // Brings the focus back from B to A for the next case. Both names are tapped so that one
        // pair of lines serves keyboard and gamepad.
        Tap(*c.device, "leftArrow");
        Tap(*c.device, "dpad/left");
    }
}

TEST_F(FocusNavigatorTest, KeysTheInterfaceUsesDoNotReachTheGame) {
    KeyProbe& probe = world.CreateObject("Game").AddComponent<KeyProbe>();
    // The game's own commands on the same keys and buttons.
    std::unique_ptr<InputActionSet> commands = InputActionSet::FromJson(
        R"({"name": "Game", "maps": [{"name": "Play", "actions": [{"name": "Use", "type": "Button"}, {"name": "Back", "type": "Button"}],
            "bindings": [{"path": "<Keyboard>/enter", "action": "Use"}, {"path": "<Gamepad>/buttonSouth", "action": "Use"},
                         {"path": "<Keyboard>/escape", "action": "Back"}, {"path": "<Gamepad>/buttonEast", "action": "Back"}]}]})",
        world.GetService<InputService>());
    commands->GetMap("Play").Enable();
    std::string performed;
    // Declared after the action set and the string, so it is destroyed before them and no handler
    // outlives what it writes to.
    Connections listening;
    listening += commands->GetMap("Play").GetAction("Use").performed.Subscribe([&](const InputActionContext&) { performed += "use "; });
    listening += commands->GetMap("Play").GetAction("Back").performed.Subscribe([&](const InputActionContext&) { performed += "back "; });

    Tap(keyboard, "enter");
    Tap(keyboard, "escape");
    Tap(gamepad, "buttonSouth");
    Tap(gamepad, "buttonEast");
    // One confirm from each device presses A, and one cancel from each reaches the scope.
    EXPECT_EQ(clicks, "AA");
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(probe.sawEnter);
    EXPECT_FALSE(probe.sawEscape);
    // Nothing was performed while the scope took the keys. The same map does report further down,
    // which shows that this silence is not just a map that never fires.
    EXPECT_EQ(performed, "");

    // A scope without a cancel leaves Escape to the game; with no scope up every key is the game's.
    scope->onCancel = nullptr;
    Tap(keyboard, "escape");
    EXPECT_TRUE(probe.sawEscape);
    EXPECT_EQ(performed, "back ");
    // With the window down, Enter and buttonSouth both reach the Use action, giving two more
    // entries after "back ", and the buttons gain no clicks.
    window->SetActive(false);
    world.Step(kFrame);
    Tap(keyboard, "enter");
    Tap(gamepad, "buttonSouth");
    EXPECT_TRUE(probe.sawEnter);
    EXPECT_EQ(performed, "back use use ");
    EXPECT_EQ(clicks, "AA");
}

TEST_F(FocusNavigatorTest, TheTopMostScopeWinsAndTheOneBelowRemembersItsFocus) {
    Tap(keyboard, "tab");
    ASSERT_EQ(Framed(), "B");
    // A dialog over the window, covering only part of it.
    Object& dialog = CreatePanel(*root, "Dialog", RectTransform::At({0.5f, 0.5f}, {0.f, 150.f}, {900.f, 200.f}), Color::Black()).object();
    auto& dialogScope = dialog.AddComponent<FocusScope>();
    Button& yes = CreateButton(dialog, "Yes", RectTransform::At({0.5f, 0.5f}, {-150.f, 0.f}, {200.f, 80.f}), "Yes");
    Button& no = CreateButton(dialog, "No", RectTransform::At({0.5f, 0.5f}, {150.f, 0.f}, {200.f, 80.f}), "No");
    dialogScope.firstFocus = &no;
    // Cancel hides the dialog itself, which takes its scope away and hands control back to the
    // window.
    dialogScope.onCancel = [&dialog] { dialog.SetActive(false); };
    yes.onClick.AddListener([this] { clicks += "yes"; });
    world.Step(kFrame);
    EXPECT_EQ(Framed(), "No");
    Tap(keyboard, "downArrow");
    EXPECT_EQ(Framed(), "No") << "the window below is not reached";
    Tap(keyboard, "leftArrow");
    Tap(keyboard, "enter");
    EXPECT_EQ(clicks, "yes");
    Tap(keyboard, "escape");
    EXPECT_FALSE(dialog.activeSelf());
    // The one Escape was used up by the dialog. The window's own cancel did not run, and its focus
    // is still B, not its starting button A.
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(Framed(), "B");

    // A canvas of a higher order is on top even where it covers nothing.
    Canvas& over = CreateScreenCanvas(world, "Over", 5);
    Object& side = CreatePanel(over.object(), "Side", RectTransform::At({0.f, 0.f}, {150.f, 100.f}, {250.f, 150.f}), Color::Black()).object();
    side.AddComponent<FocusScope>();
    // No firstFocus is set here, so the scope has to find its only button by itself.
    CreateButton(side, "Corner", RectTransform::At({0.5f, 0.5f}, {}, {200.f, 100.f}), "Corner");
    world.Step(kFrame);
    EXPECT_EQ(Framed(), "Corner");
}

TEST_F(FocusNavigatorTest, ASliderStepsWithLeftAndRight) {
    // Whole numbers from 0 to 10 make each key press one step: 5 goes to 6, then 7, then back to
    // 6.
    Slider& slider = CreateSlider(*window, "Volume", RectTransform::At({0.5f, 0.5f}, {0.f, -220.f}, {500.f, 40.f}),
                                  {.minValue = 0.f, .maxValue = 10.f, .value = 5.f, .wholeNumbers = true});
    scope->firstFocus = &slider;
    // The focus already rests on A, and setting firstFocus does not move it in these tests; hiding
    // and showing the window restarts the scope on the slider.
    window->SetActive(false);
    world.Step(kFrame);
    window->SetActive(true);
    world.Step(kFrame);
    ASSERT_EQ(Framed(), "Volume");
    Tap(keyboard, "rightArrow");
    Tap(keyboard, "rightArrow");
    Tap(gamepad, "dpad/left");
    EXPECT_EQ(slider.value(), 6.f);
    Tap(keyboard, "upArrow");
    // The slider is centred below the grid, so C and D are equally far to either side; the test
    // settles on C.
    EXPECT_EQ(Framed(), "C") << "up leaves the slider";
}

TEST_F(FocusNavigatorTest, ConfirmFlipsAToggle) {
    Toggle& toggle = CreateToggle(*window, "Music", RectTransform::At({0.5f, 0.5f}, {0.f, -220.f}, {300.f, 60.f}), "Music", true);
    scope->firstFocus = &toggle;
    window->SetActive(false);
    world.Step(kFrame);
    window->SetActive(true);
    world.Step(kFrame);
    Tap(keyboard, "enter");
    EXPECT_FALSE(toggle.isOn());
    Tap(gamepad, "buttonSouth");
    EXPECT_TRUE(toggle.isOn());
    // The confirm went to the toggle only and pressed none of the buttons.
    EXPECT_EQ(clicks, "");
}

TEST_F(FocusNavigatorTest, ADropdownOpensOnConfirmAndItsListIsWorkedTheSameWay) {
    Dropdown& list = CreateDropdown(*window, "Language", RectTransform::At({0.5f, 0.5f}, {0.f, -220.f}, {400.f, 60.f}),
                                    {.options = {"English", "Deutsch", "Français"}});
    scope->firstFocus = &list;
    window->SetActive(false);
    world.Step(kFrame);
    window->SetActive(true);
    world.Step(kFrame);
    Tap(keyboard, "enter");
    ASSERT_TRUE(list.IsExpanded());
    EXPECT_EQ(Framed(), list.listItems()[0]->name());
    // Two steps down from row 0 reach row 2, yet the value is still 0 after Escape: moving through
    // the list chooses nothing until confirm.
    Tap(keyboard, "downArrow");
    Tap(keyboard, "downArrow");
    EXPECT_EQ(Framed(), list.listItems()[2]->name());
    Tap(keyboard, "escape");
    EXPECT_FALSE(list.IsExpanded());
    EXPECT_EQ(list.value(), 0);
    EXPECT_EQ(cancels, 0) << "Escape closed the list, not the window";
    EXPECT_EQ(Framed(), "Language");

    // Opening again starts at row 0 rather than at row 2 where the focus was left, so one step
    // down and a confirm choose index 1.
    Tap(gamepad, "buttonSouth");
    Tap(gamepad, "dpad/down");
    Tap(gamepad, "buttonSouth");
    EXPECT_FALSE(list.IsExpanded());
    EXPECT_EQ(list.value(), 1);
    EXPECT_EQ(clicks, "");
    EXPECT_EQ(Framed(), "Language");
}

TEST_F(FocusNavigatorTest, ALongListScrollsToTheFocusedRow) {
    Dropdown& list = CreateDropdown(*window, "Long", RectTransform::At({0.5f, 0.5f}, {0.f, 280.f}, {400.f, 60.f}),
                                    {.options = {"1", "2", "3", "4", "5", "6", "7", "8", "9"}});
    scope->firstFocus = &list;
    window->SetActive(false);
    world.Step(kFrame);
    window->SetActive(true);
    world.Step(kFrame);
    Tap(keyboard, "enter");
    // Nine rows with row 0 focused on opening, so eight steps down end at index 8.
    for (int i = 0; i < 8; ++i) Tap(keyboard, "downArrow");
    EXPECT_EQ(Framed(), list.listItems()[8]->name()) << "the last row scrolled into view";
    Tap(keyboard, "enter");
    // The value is the row's index, so the option labelled 9 gives 8.
    EXPECT_EQ(list.value(), 8);
}

TEST_F(FocusNavigatorTest, AHeldStickMovesOnceThenRepeatsAfterADelay) {
    // The grid is hidden so that the rows are the only targets and each move shows as exactly one
    // row.
    for (const char* name : {"A", "B", "C", "D"}) buttons[name]->object().SetActive(false);
    for (int i = 0; i < 5; ++i) {
        std::string name = "Row" + std::to_string(i);
        // The rows sit 120 units apart, at 280, 160, 40, -80 and -200, all inside the 700 unit
        // tall window.
        CreateButton(*window, name, RectTransform::At({0.5f, 0.5f}, {0.f, 280.f - 120.f * static_cast<float>(i)}, {300.f, 100.f}), name);
    }
    window->SetActive(false);
    world.Step(kFrame);
    window->SetActive(true);
    world.Step(kFrame);
    ASSERT_EQ(Framed(), "Row0");
    // The small sideways part must not matter: the larger axis decides, and this push counts as
    // down.
    gamepad.Set("leftStick", Vec2{0.1f, -0.9f});
    world.StepFrames(12, kFrame);  // 0.2 s
    EXPECT_EQ(Framed(), "Row1");
    // 30 frames, or 0.5 s, since the push. The second move falls after the first 12 frames and
    // within these 18, so the delay before repeating is longer than 0.2 s.
    world.StepFrames(18, kFrame);  // past the delay
    EXPECT_EQ(Framed(), "Row2");
    // 38 frames in all. The third move needs at most these 8 frames and the 18 before them, as
    // repeats come faster than the first delay.
    world.StepFrames(8, kFrame);
    EXPECT_EQ(Framed(), "Row3");
    gamepad.Set("leftStick", Vec2{});
    // Row4 is still free below, so a repeat that went on after the stick was centred would show.
    world.StepFrames(40, kFrame);
    EXPECT_EQ(Framed(), "Row3");
}

}  // namespace
}  // namespace Duskreach::Engine
