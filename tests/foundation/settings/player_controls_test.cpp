/*
 * Checks the player's input actions from definition to callback: which bindings each action has
 * and in what order, what value Move reads, which phases the Combat callbacks receive, and how
 * construction fails without a usable definition. The device tests share one pattern: enable a
 * map, set a control on a scripted device, step the world one frame, then read the action or the
 * recorded calls. An action map has to be enabled before its input is expected to arrive.
 */
#include "foundation/settings/player_controls.h"

#include "engine/core/data_folder.h"
#include "engine/input/scripted_input_device.h"
#include "engine/core/world.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

using Engine::DeviceKind;
using Engine::InputActionContext;
using Engine::Vec2;

// Keeps the order of the action's bindings, since the caller compares whole lists.
std::vector<std::string> Paths(const Engine::InputAction& action) {
    std::vector<std::string> out;
    for (const Engine::InputBinding* b : action.bindings()) out.push_back(b->path);
    return out;
}

class PlayerControlsTest : public ::testing::Test {
protected:
    void Frame() { world.Step(0.016f); }

    // The order of these members matters: they are built from top to bottom, so the world exists
    // before its input service is fetched, and the controls are destroyed before the world they
    // depend on.
    Engine::World world;
    Engine::InputService& input = world.GetService<Engine::InputService>();
    PlayerControls controls{input};
};

TEST_F(PlayerControlsTest, EveryActionHasItsBindingsInDefinitionOrder) {
    using Paths_ = std::vector<std::string>;
    // The map is only looked up by action name, so its own order means nothing, while the order
    // inside each list is checked. Move starts with the entry of the composite itself, followed by
    // its four keys and then the stick.
    const std::map<std::string, Paths_> expected = {
        {"Move", {"2DVector", "<Keyboard>/w", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d", "<Gamepad>/leftStick"}},
        {"Attack", {"<Mouse>/rightButton", "<Gamepad>/buttonSouth"}},
        {"Dash", {"<Keyboard>/space", "<Gamepad>/leftTrigger"}},
        {"SkillA", {"<Keyboard>/q", "<Gamepad>/leftShoulder"}},
        {"SkillB", {"<Keyboard>/e", "<Gamepad>/rightShoulder"}},
        {"SkillC", {"<Keyboard>/r", "<Gamepad>/rightTrigger"}},
        {"SkillD", {"<Keyboard>/t"}},
        {"Cancel", {"<Gamepad>/buttonEast"}},
        {"Potion1", {"<Gamepad>/buttonWest"}},
        {"Potion2", {"<Gamepad>/buttonNorth"}},
        {"AimDirection", {"<Gamepad>/rightStick"}},
        {"Pause", {"<Gamepad>/start", "<Keyboard>/escape"}},
        {"Inventory", {"<Keyboard>/i", "<Gamepad>/select"}},
        {"Map", {"<Gamepad>/rightStickPress", "<Keyboard>/m"}},
        {"Statistics", {"<Keyboard>/l", "<Gamepad>/dpad/up"}},
        {"Quests", {"<Keyboard>/j", "<Gamepad>/dpad/down"}},
    };
    EXPECT_EQ(controls.asset().name(), "Player Controls");
    EXPECT_TRUE(controls.controlSchemes().empty());
    std::vector<std::string> seen;
    for (Engine::InputAction* action : controls.actions()) {
        seen.push_back(action->name());
        // Stops the test on an unknown action, because at() below would throw for a name that is
        // not in the table.
        ASSERT_TRUE(expected.count(action->name())) << action->name();
        EXPECT_EQ(Paths(*action), expected.at(action->name())) << action->name();
        for (const Engine::InputBinding* b : action->bindings()) {
            EXPECT_TRUE(b->interactions.empty());
            EXPECT_TRUE(b->groups.empty());
            EXPECT_FALSE(b->id.empty());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Move", "Attack", "Dash", "SkillA", "SkillB", "SkillC", "SkillD", "Cancel",
                                              "Potion1", "Potion2", "AimDirection", "Pause", "Inventory", "Map",
                                              "Statistics", "Quests"}));
    // The stick is the last binding of Move, so back() picks it and not one of the keys.
    EXPECT_EQ(controls.Movement().Move.bindings().back()->processors, "NormalizeVector2");

    // The combat bindings are listed Dash first and Attack after SkillD.
    std::vector<std::string> order;
    // Neighbouring bindings of one action are folded into one entry: the two of Dash give a single
    // "Dash". An action whose bindings were split up by another's would appear twice and fail the
    // comparison.
    for (const Engine::InputBinding& b : controls.Combat().Get().bindings())
        if (order.empty() || order.back() != b.action) order.push_back(b.action);
    EXPECT_EQ(order, (std::vector<std::string>{"Dash", "SkillA", "SkillB", "SkillC", "SkillD", "Attack", "Cancel", "Potion1",
                                               "Potion2"}));
}

TEST_F(PlayerControlsTest, KeysMakeADiagonalAndTheLeftStickIsNormalized) {
    Engine::ScriptedInputDevice keyboard(input, DeviceKind::Keyboard);
    Engine::ScriptedInputDevice pad(input, DeviceKind::Gamepad);
    controls.Movement().Enable();
    Engine::InputAction& move = controls.Movement().Move;

    // Up and right together make (1, 1), whose length is the square root of 2, so each part is
    // expected as 1 / 1.41421 = 0.70711.
    keyboard.Press("w");
    keyboard.Press("d");
    Frame();
    EXPECT_NEAR(move.ReadValue<Vec2>().x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(move.ReadValue<Vec2>().y, 0.70710678f, 1e-5f);

    // Both keys are let go first, so that the stick alone supplies the next value.
    keyboard.Release("w");
    keyboard.Release("d");
    // The stick's vector has length 0.5; dividing by it gives 0.3 / 0.5 = 0.6 and 0.4 / 0.5 = 0.8.
    pad.Set("leftStick", Vec2{0.3f, 0.4f});
    Frame();
    EXPECT_NEAR(move.ReadValue<Vec2>().x, 0.6f, 1e-5f);
    EXPECT_NEAR(move.ReadValue<Vec2>().y, 0.8f, 1e-5f);
}

// Writes each callback down as "Action:Phase" in order of arrival, so a single comparison covers
// which action was called, its phases and their order. Every method of the interface is recorded,
// so a control that reaches the wrong action shows up in the list too.
struct Recorder : PlayerControls::ICombatActions {
    std::vector<std::string> calls;
    void Note(const char* name, const InputActionContext& c) { calls.push_back(std::string(name) + ":" + ToString(c.phase)); }
    void OnAttack(const InputActionContext& c) override { Note("Attack", c); }
    void OnDash(const InputActionContext& c) override { Note("Dash", c); }
    void OnSkillA(const InputActionContext& c) override { Note("SkillA", c); }
    void OnSkillB(const InputActionContext& c) override { Note("SkillB", c); }
    void OnSkillC(const InputActionContext& c) override { Note("SkillC", c); }
    void OnSkillD(const InputActionContext& c) override { Note("SkillD", c); }
    void OnCancel(const InputActionContext& c) override { Note("Cancel", c); }
    void OnPotion1(const InputActionContext& c) override { Note("Potion1", c); }
    void OnPotion2(const InputActionContext& c) override { Note("Potion2", c); }
};

TEST_F(PlayerControlsTest, GamepadShouldersAndTriggersReachTheirSkillsThroughTheCallbacks) {
    Engine::ScriptedInputDevice pad(input, DeviceKind::Gamepad);
    Recorder recorder;
    controls.Combat().AddCallbacks(&recorder);
    controls.Combat().AddCallbacks(&recorder);  // a second registration changes nothing
    controls.Combat().Enable();

    const std::vector<std::pair<const char*, const char*>> cases = {
        {"rightShoulder", "SkillB"}, {"rightTrigger", "SkillC"}, {"leftTrigger", "Dash"}, {"buttonSouth", "Attack"}};
    // The list is cleared for each control. The frame after the press brings Started and
    // Performed, the frame after the release brings Canceled. If the recorder were registered
    // twice, six entries would be found instead of three.
    for (const auto& [control, action] : cases) {
        recorder.calls.clear();
        pad.Press(control);
        Frame();
        pad.Release(control);
        Frame();
        const std::string a = action;
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{a + ":Started", a + ":Performed", a + ":Canceled"})) << control;
    }

    controls.Combat().RemoveCallbacks(&recorder);
    recorder.calls.clear();
    // This button is bound to Cancel and the map is still enabled, so an empty list can only come
    // from the removal of the callbacks.
    pad.Press("buttonEast");
    Frame();
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(PlayerControlsTest, SetCallbacksReplacesEveryRegisteredInstance) {
    Recorder first, second;  // outlive the keyboard, whose removal cancels what it holds
    Engine::ScriptedInputDevice keyboard(input, DeviceKind::Keyboard);
    controls.Combat().AddCallbacks(&first);
    // Called while the first recorder is still registered, so it has something to displace.
    controls.Combat().SetCallbacks(&second);
    controls.Combat().Enable();
    // The key is not released before the check, which is why the expected phases end at Performed.
    keyboard.Press("t");
    Frame();
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, (std::vector<std::string>{"SkillD:Started", "SkillD:Performed"}));
}

TEST(PlayerControlsDefinitionTest, AMissingDefinitionFailsConstructionNamingTheFile) {
    Testing::TempFolder folder;
    // Points the data folder at an empty temporary one, so the definition cannot be found. It is
    // set before the world and the controls are built, as the controls read their definition
    // during construction.
    Engine::DataFolder::Set(folder.path());
    Engine::World world;
    // Caught by hand because the message is checked as well: it has to name the file that was
    // looked for.
    try {
        PlayerControls controls(world.GetService<Engine::InputService>());
        ADD_FAILURE() << "built without a definition";
    } catch (const Engine::InputError& e) {
        EXPECT_NE(std::string(e.what()).find("PlayerControls.json"), std::string::npos);
    }
    // A definition without the Aim map fails too.
    folder.Write("input/PlayerControls.json", R"({"name": "Player Controls", "maps": [{"name": "Movement", "id": "m",
        "actions": [{"name": "Move", "type": "PassThrough", "id": "a"}], "bindings": []}]})");
    // The file now exists and holds only the Movement map, so this failure comes from the content
    // and not from a missing file.
    EXPECT_THROW(PlayerControls(world.GetService<Engine::InputService>()), Engine::InputError);
    // The setting is static and would otherwise still name this test's temporary folder when later
    // tests run.
    Engine::DataFolder::Set({});
}

}  // namespace
}  // namespace Duskreach::Foundation
