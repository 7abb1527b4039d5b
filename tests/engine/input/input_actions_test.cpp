/*
 * Loads an action set from JSON, feeds scripted devices and checks which values and callbacks come
 * out. Device changes are queued with the InputService and reach the actions when the World steps
 * a frame, so the tests follow a feed, Frame, check order. A map has to be enabled before its
 * actions react. The fixture's Record writes callbacks to a shared log, from which Phases takes
 * the order of events. The last test covers definitions and names that are refused, or accepted
 * with a warning.
 */
#include "engine/input/input_actions.h"

#include "engine/input/scripted_input_device.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

// Two maps are needed to show that one can be on while the other is off. The four direction
// bindings follow the composite they belong to; a part with no composite is an error. Several
// bindings leave out fields such as interactions or isComposite, so loading has to cope with
// absent ones.
constexpr const char* kControls = R"({
  "name": "Test Controls",
  "maps": [
    {"name": "Movement", "id": "m1",
     "actions": [{"name": "Move", "type": "PassThrough", "id": "a1", "expectedControlType": "Vector2",
                  "processors": "", "interactions": "", "initialStateCheck": false}],
     "bindings": [
       {"name": "2D Vector", "id": "b1", "path": "2DVector", "interactions": "", "processors": "", "groups": "",
        "action": "Move", "isComposite": true, "isPartOfComposite": false},
       {"name": "up", "id": "b2", "path": "<Keyboard>/w", "action": "Move", "isComposite": false, "isPartOfComposite": true},
       {"name": "down", "id": "b3", "path": "<Keyboard>/s", "action": "Move", "isPartOfComposite": true},
       {"name": "left", "id": "b4", "path": "<Keyboard>/a", "action": "Move", "isPartOfComposite": true},
       {"name": "right", "id": "b5", "path": "<Keyboard>/d", "action": "Move", "isPartOfComposite": true},
       {"name": "", "id": "b6", "path": "<Gamepad>/leftStick", "processors": "NormalizeVector2", "groups": "Pad",
        "action": "Move"}]},
    {"name": "Combat", "id": "m2",
     "actions": [{"name": "Attack", "type": "Button", "id": "a2", "expectedControlType": "Button"},
                 {"name": "Charge", "type": "Value", "id": "a3", "expectedControlType": "Axis"}],
     "bindings": [
       {"name": "", "id": "b7", "path": "<Mouse>/rightButton", "action": "Attack"},
       {"name": "", "id": "b8", "path": "<Gamepad>/buttonSouth", "groups": "Pad", "action": "Attack"},
       {"name": "", "id": "b9", "path": "<Gamepad>/rightTrigger", "groups": "Pad", "action": "Charge"}]}
  ],
  "controlSchemes": []
})";

// Holds its own copy of what a callback was told, so it can be examined after the frame is over.
struct Recorded {
    std::string phase;
    Vec2 value;
    std::string control;
};

class InputActionsTest : public ::testing::Test {
protected:
    void Frame() { world.Step(0.016f); }
    // Call this before the input that is to be logged, since earlier callbacks are not replayed.
    // The handlers write to the fixture's log through this, and their connections are kept in
    // listening.
    void Record(InputAction& action) {
        listening += action.started.Subscribe([this](const InputActionContext& c) { Add("started", c); });
        listening += action.performed.Subscribe([this](const InputActionContext& c) { Add("performed", c); });
        listening += action.cancelled.Subscribe([this](const InputActionContext& c) { Add("cancelled", c); });
    }
    // The value is read as a Vec2 whatever the action's type, so buttons and axes can share one
    // record type.
    void Add(const char* phase, const InputActionContext& c) { log.push_back({phase, c.ReadValue<Vec2>(), std::string(c.control)}); }
    std::vector<std::string> Phases() const {
        std::vector<std::string> out;
        for (const auto& r : log) out.push_back(r.phase);
        return out;
    }

    World world;
    // Members are built in the order they are declared: the world gives the service and the
    // service is needed to load the set, so these three must stay in this order.
    InputService& input = world.GetService<InputService>();
    std::unique_ptr<InputActionSet> set = InputActionSet::FromJson(kControls, input);
    std::vector<Recorded> log;
    // Declared last and so destroyed first, before the log the handlers write to and the set whose
    // events they listen to.
    Engine::Connections listening;
};

TEST_F(InputActionsTest, WAndDHeldGiveADiagonalOfLengthOneThroughTheComposite) {
    ScriptedInputDevice keyboard(input, DeviceKind::Keyboard);
    InputAction& move = set->GetMap("Movement").GetAction("Move");
    Record(move);
    set->GetMap("Movement").Enable();

    keyboard.Press("w");
    Frame();
    EXPECT_EQ(move.ReadValue<Vec2>(), (Vec2{0.f, 1.f}));
    keyboard.Press("d");
    Frame();
    Vec2 v = move.ReadValue<Vec2>();
    // Up and right together make (1, 1) with length 1.41421; dividing by that length gives
    // 0.70710678 on both axes.
    EXPECT_NEAR(v.x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(v.y, 0.70710678f, 1e-6f);
    EXPECT_NEAR(v.Magnitude(), 1.f, 1e-6f);
    keyboard.Press("a");  // left and right cancel out
    Frame();
    EXPECT_EQ(move.ReadValue<Vec2>(), (Vec2{0.f, 1.f}));
    keyboard.Release("w");
    keyboard.Release("a");
    keyboard.Release("d");
    Frame();
    EXPECT_EQ(move.ReadValue<Vec2>(), (Vec2{}));

    // The expected list is built as long as the log and holds only "performed", so a single
    // started or cancelled fails it, however many changes were reported.
    EXPECT_EQ(Phases(), (std::vector<std::string>(log.size(), "performed"))) << "a pass-through only performs";
    EXPECT_EQ(log.back().value, (Vec2{}));
    EXPECT_EQ(log.front().control, "<Keyboard>/w");
}

TEST_F(InputActionsTest, AScriptedGamepadsLeftStickArrivesNormalized) {
    ScriptedInputDevice pad(input, DeviceKind::Gamepad);
    // FindAction gives a pointer. With true it throws on a missing name instead of returning null,
    // so indexing with [0] is a plain dereference here.
    InputAction& move = set->FindAction("Movement/Move", true)[0];
    set->Enable();
    pad.Set("leftStick", Vec2{0.3f, -0.4f});
    Frame();
    Vec2 v = move.ReadValue<Vec2>();
    // The stick vector (0.3, -0.4) has length 0.5, and the binding's NormalizeVector2 processor
    // divides by it: 0.3 / 0.5 = 0.6 and -0.4 / 0.5 = -0.8.
    EXPECT_NEAR(v.x, 0.6f, 1e-6f);
    EXPECT_NEAR(v.y, -0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(move.ReadValue<float>(), 1.f) << "a vector read as a float is its length";

    // The stick's binding is in the group "Pad", which this mask does not name. The stick is moved
    // again below, so the zero that is read comes from the mask and not from a centred stick.
    set->SetBindingMask("Keyboard&Mouse");
    pad.Set("leftStick", Vec2{0.f, 0.5f});
    Frame();
    EXPECT_EQ(move.ReadValue<Vec2>(), (Vec2{})) << "the stick's group is masked out";
}

// One run of a control: a value is fed before each frame, and the phases are those collected over
// the whole run, not frame by frame.
struct PhaseCase {
    const char* name;
    const char* action;
    const char* control;
    std::vector<float> values;  // one per frame
    std::vector<std::string> phases;
};

class InputPhaseTest : public InputActionsTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(InputPhaseTest, CallbacksFireInOrder) {
    const PhaseCase& c = GetParam();
    // Both devices exist in every case, because the control's name decides below which one is fed.
    ScriptedInputDevice pad(input, DeviceKind::Gamepad);
    ScriptedInputDevice mouse(input, DeviceKind::Mouse);
    InputAction& action = set->GetMap("Combat").GetAction(c.action);
    Record(action);
    set->GetMap("combat").Enable();  // names match in any case
    // Only "rightButton" goes to the mouse; other control names go to the gamepad. A case for
    // another mouse control needs this choice widened.
    for (float v : c.values) {
        (std::string(c.control) == "rightButton" ? mouse : pad).Set(c.control, v);
        Frame();
    }
    EXPECT_EQ(Phases(), c.phases);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, InputPhaseTest,
    ::testing::Values(
        PhaseCase{"ButtonPressAndRelease", "Attack", "rightButton", {1.f, 1.f, 0.f},
                  {"started", "performed", "cancelled"}},
        PhaseCase{"TriggerHalfwayThenThrough", "Attack", "buttonSouth", {0.3f, 0.8f, 0.45f, 0.f},
                  {"started", "performed", "cancelled"}},
        PhaseCase{"TriggerTouchedNotPressed", "Attack", "buttonSouth", {0.3f, 0.f}, {"started", "cancelled"}},
        PhaseCase{"ValueChanges", "Charge", "rightTrigger", {0.2f, 0.6f, 0.6f, 0.f},
                  {"started", "performed", "performed", "cancelled"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputActionsTest, APressAndReleaseWithinOneFrameStillFiresAllThree) {
    ScriptedInputDevice mouse(input, DeviceKind::Mouse);
    InputAction& attack = set->GetMap("Combat").GetAction("Attack");
    Record(attack);
    set->GetMap("Combat").Enable();
    mouse.Press("rightButton");
    mouse.Release("rightButton");
    Frame();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"started", "performed", "cancelled"}));
    // Both edges are true in the same frame, while IsPressed tells the state at the frame's end,
    // which is up. The next frame clears the edges.
    EXPECT_TRUE(attack.WasPressedThisFrame());
    EXPECT_TRUE(attack.WasReleasedThisFrame());
    EXPECT_FALSE(attack.IsPressed());
    Frame();
    EXPECT_FALSE(attack.WasPressedThisFrame());
}

TEST_F(InputActionsTest, DisabledMapsAreSilentAndDisablingMidPressCancels) {
    ScriptedInputDevice mouse(input, DeviceKind::Mouse);
    InputAction& attack = set->GetMap("Combat").GetAction("Attack");
    Record(attack);
    mouse.Press("rightButton");
    Frame();
    EXPECT_TRUE(log.empty()) << "no map is enabled yet";
    EXPECT_EQ(attack.phase(), InputActionPhase::Disabled);

    // The button is let go before the maps are enabled, so the press that follows is a fresh one
    // and not a hold carried over from the disabled time.
    mouse.Release("rightButton");
    set->GetMap("Combat").Enable();
    set->GetMap("Movement").Enable();
    mouse.Press("rightButton");
    Frame();
    // No frame runs between this call and the check, so the cancel has to come from Disable
    // itself.
    set->GetMap("Combat").Disable();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"started", "performed", "cancelled"}));
    EXPECT_TRUE(set->enabled()) << "Movement is still on";
    set->Disable();
    EXPECT_FALSE(set->enabled());
    mouse.Release("rightButton");
    Frame();
    // The three entries are those from before. Neither disabling the set nor letting go of the
    // button afterwards adds a callback.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(InputActionsTest, AHandlerMayDropTheWholeSet) {
    ScriptedInputDevice mouse(input, DeviceKind::Mouse);
    ScriptedInputDevice keyboard(input, DeviceKind::Keyboard);
    InputAction& attack = set->GetMap("Combat").GetAction("Attack");
    int calls = 0;
    // Hides the fixture's member of the same name. These connections end with the test body, when
    // the set they were made on is already gone, so they must outlive the event they belong to.
    Engine::Connections listening;
    listening += attack.started.Subscribe([&](const InputActionContext&) {
        ++calls;
        // Destroys the action while its own event is being raised. The attack reference dangles
        // from here on and must not be used again in this test.
        set.reset();
    });
    set->Enable();
    mouse.Press("rightButton");
    // Pressed in the same frame, so there is input for the Movement map as well when the set
    // disappears halfway through the frame.
    keyboard.Press("w");
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(set, nullptr);
    // A further change and frame with no set left: the service must no longer reach the actions
    // that are gone.
    mouse.Release("rightButton");
    Frame();
}

TEST_F(InputActionsTest, BrokenDefinitionsAndMissingNamesFailWithAClearError) {
    EXPECT_EQ(set->FindMap("Nope"), nullptr);
    try {
        // The Get calls throw where the Find calls return null. The full message is compared, so
        // its wording is part of what is fixed here.
        set->GetMap("Nope");
        FAIL() << "no error";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "Input action set 'Test Controls' has no map 'Nope'.");
    }
    EXPECT_THROW(set->GetMap("Combat").GetAction("Jump"), InputError);
    EXPECT_EQ(set->FindAction("Jump"), nullptr);
    EXPECT_THROW(set->FindAction("Jump", true), InputError);
    EXPECT_EQ(set->FindAction("a3"), &set->GetMap("Combat").GetAction("Charge")) << "ids find actions too";

    // The message is a fragment that must occur somewhere in the error text, so the words around
    // it are free to change.
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"{", "not a JSON object"},
        {R"({"name": "S"})", "\"maps\" must be an array"},
        {R"({"name": "S", "maps": [{"name": "M", "actions": [{"name": "A", "type": "Hold"}]}]})", "unknown type 'Hold'"},
        {R"({"name": "S", "maps": [{"name": "M", "actions": [{"name": "A"}],
             "bindings": [{"path": "<Keyboard>/w", "action": "B"}]}]})",
         "binding '<Keyboard>/w' of map 'M' names the unknown action 'B'"},
        {R"({"name": "S", "maps": [{"name": "M"}, {"name": "M"}]})", "two maps are named 'M'"},
        {R"({"name": "S", "maps": [{"name": "M", "actions": [{"name": "A"}],
             "bindings": [{"name": "up", "path": "<Keyboard>/w", "action": "A", "isPartOfComposite": true}]}]})",
         "composite part without a composite"},
    };
    for (const Case& c : cases) {
        try {
            // The returned set is dropped, since only the exception matters; reaching the next
            // line is the failure.
            InputActionSet::FromJson(c.json, input);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    // Created before the load so that it catches what the load logs. Unlike the cases above, these
    // definitions give warnings and a usable set.
    Testing::LogCapture logs;
    auto odd = InputActionSet::FromJson(R"({"name": "S", "maps": [{"name": "M", "actions": [{"name": "A"}],
        "bindings": [{"path": "<Joystick>/trigger", "action": "A"}, {"path": "<Keyboard>/q", "processors": "Wobble", "action": "A"}]}]})",
                                        input);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "cannot read"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "unknown processor 'Wobble'"));
    // Two bindings were given and one is left, so a binding that is dropped does not take its
    // action with it.
    EXPECT_EQ(odd->GetMap("M").GetAction("A").bindings().size(), 1u);
}

}  // namespace
}  // namespace Duskreach::Engine
