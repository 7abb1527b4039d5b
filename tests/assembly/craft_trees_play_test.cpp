// The craft trees as a player works them at the blacksmith: opened from the refiner's window,
// trees switched by their tabs, the chart dragged with the mouse, zoomed with the wheel, the
// keys, the pad's triggers and two fingers, panned with the right stick, a node picked with the
// keys, and Escape back to the town.
#include "support/screen_reader.h"
#include "support/title_fixture.h"

#include "engine/canvas/button.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/focus_navigator.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace Duskreach::Foundation {
namespace {

using Engine::Vec2;
using Testing::ClickButton;
using Testing::FindVisibleButton;
using Testing::ScreenText;

struct CraftTreesPlayTest : ::testing::Test {
    Testing::TitleFixture game;
    void SetUp() override {
        ASSERT_TRUE(game.StartInTown());
        ASSERT_TRUE(game.WalkToCharacter("Blacksmith", "Blacksmith", "Porter_Town_Crafters", "To the crafters' stalls"))
            << ScreenText(game.world());
        game.Tap("e");
        ASSERT_TRUE(Click("Craft trees")) << ScreenText(game.world());
        game.Frames(40);  // the viewer fades in and glides to its first node
    }
    bool Click(std::string_view label) {
        if (!game.StepUntil([&] { return FindVisibleButton(game.world(), label).has_value(); }, 3.f)) return false;
        const bool clicked = ClickButton(game.world(), label);
        game.Frames(30);
        return clicked;
    }
    std::optional<Vec2> At(std::string_view node) {
        const auto b = FindVisibleButton(game.world(), node);
        return b ? std::optional<Vec2>(b->centre) : std::nullopt;
    }
    // How far apart two nodes are drawn: the chart's zoom as the screen shows it.
    float Spread() {
        const auto a = At("Bronze Circlet"), b = At("Copper Necklace");
        return a && b ? std::hypot(a->x - b->x, a->y - b->y) : -1.f;
    }
    int Occurrences(const std::string& text) {
        const std::string screen = ScreenText(game.world());
        int n = 0;
        for (std::size_t at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1)) ++n;
        return n;
    }
};

TEST_F(CraftTreesPlayTest, TheTabsSwitchTreesAndEscapeClosesTheViewer) {
    EXPECT_TRUE(At("Iron Sword")) << ScreenText(game.world());
    EXPECT_FALSE(At("Garnet Ring"));
    ASSERT_TRUE(Click("Artifacts")) << ScreenText(game.world());
    EXPECT_TRUE(At("Garnet Ring")) << ScreenText(game.world());
    EXPECT_FALSE(At("Iron Sword"));
    ASSERT_TRUE(Click("Light vests")) << ScreenText(game.world());
    EXPECT_TRUE(At("Leather armour")) << ScreenText(game.world());

    game.Tap("escape");
    game.Frames(30);
    EXPECT_FALSE(At("Leather armour")) << ScreenText(game.world());
    EXPECT_FALSE(FindVisibleButton(game.world(), "Artifacts"));
}

TEST_F(CraftTreesPlayTest, MouseWheelKeysPadAndFingersMoveAndZoomTheChart) {
    ASSERT_TRUE(Click("Artifacts"));
    game.Frames(40);
    Engine::EventSystem& ui = game.world().GetService<Engine::EventSystem>();
    const auto circlet = [&] { return At("Bronze Circlet").value_or(Vec2{}); };
    const Vec2 empty = circlet() + Vec2{0.f, 120.f};

    // Opened on the circlet at the top left, the chart stands at its corner: a mouse drag on
    // empty space carries it left, and the right stick pushed down shows more of its top.
    const Vec2 before = circlet();
    ui.PointerDown(empty);
    game.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        ui.PointerMove(empty - Vec2{8.f * static_cast<float>(i), 0.f});
        game.Frames(1);
    }
    ui.PointerUp(empty - Vec2{80.f, 0.f});
    game.Frames(40);
    EXPECT_LT(circlet().x, before.x - 20.f) << "dragged left";
    EXPECT_NEAR(circlet().y, before.y, 1.f);
    Engine::ScriptedInputDevice pad(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Gamepad, "Pad");
    const Vec2 beforeStick = circlet();
    pad.Set("rightStick", Vec2{0.f, -1.f});
    game.Frames(6);
    pad.Set("rightStick", Vec2{0.f, 0.f});
    game.Frames(40);
    EXPECT_GT(circlet().y, beforeStick.y + 20.f);

    // The wheel zooms out to where the tree just covers the view and no further.
    const float start = Spread();
    ASSERT_GT(start, 0.f) << ScreenText(game.world());
    for (int i = 0; i < 6; ++i) {
        ui.Scroll(empty, {0.f, -1.f});
        game.Frames(2);
    }
    game.Frames(40);
    const float out = Spread();
    EXPECT_LT(out, start);
    ui.Scroll(empty, {0.f, -1.f});
    game.Frames(20);
    EXPECT_FLOAT_EQ(Spread(), out) << "zoomed out as far as it goes";

    // The pad's right trigger and the = key zoom in, up to 1.25.
    struct Zoomer {
        const char* what;
        std::function<void(bool)> hold;
    } zoomers[] = {
        {"rightTrigger", [&](bool on) { pad.Set("rightTrigger", on ? 1.f : 0.f); }},
        {"equals", [&](bool on) { on ? game.keyboard().Press("equals") : game.keyboard().Release("equals"); }},
    };
    for (const Zoomer& z : zoomers) {
        SCOPED_TRACE(z.what);
        ui.Scroll(empty, {0.f, -5.f});
        game.Frames(30);
        const float low = Spread();
        z.hold(true);
        game.Frames(10);
        z.hold(false);
        game.Frames(30);
        EXPECT_GT(Spread(), low + 5.f);
    }
    game.keyboard().Press("equals");
    game.Frames(120);
    game.keyboard().Release("equals");
    game.Frames(30);
    EXPECT_NEAR(Spread() / out, 1.25f / 0.8f, 0.02f) << "zoomed in as far as it goes";

    // Two fingers moving together zoom out again.
    Engine::ScriptedInputDevice touch(game.world().GetService<Engine::InputService>(), Engine::DeviceKind::Touchscreen, "Touch");
    const float wide = Spread();
    for (int i = 0; i <= 20; ++i) {
        const float gap = 500.f - 20.f * static_cast<float>(i);
        touch.TouchDown(0, {640.f - gap / 2.f, 360.f});
        touch.TouchDown(1, {640.f + gap / 2.f, 360.f});
        game.Frames(1);
    }
    touch.TouchUp(0, {590.f, 360.f});
    touch.TouchUp(1, {690.f, 360.f});
    game.Frames(30);
    EXPECT_LT(Spread(), wide - 5.f);
}

TEST_F(CraftTreesPlayTest, TheKeysStepToANodeAndEnterShowsItsDetails) {
    ASSERT_TRUE(Click("Artifacts"));
    game.Frames(40);
    // A press on empty space puts the details away.
    Engine::EventSystem& ui = game.world().GetService<Engine::EventSystem>();
    ui.Click(At("Bronze Circlet").value() + Vec2{0.f, 120.f});
    game.Frames(10);
    ASSERT_EQ(Occurrences("Garnet ring"), 1) << ScreenText(game.world());

    Engine::FocusNavigator& focus = game.world().GetService<Engine::FocusNavigator>();
    const auto focusedLabel = [&]() -> std::string {
        for (const Testing::SeenButton& b : Testing::VisibleButtons(game.world()))
            if (b.button == focus.focused()) return b.label;
        return {};
    };
    for (int i = 0; i < 20 && focusedLabel() != "Garnet ring"; ++i) {
        game.Tap("tab");
        game.Frames(2);
    }
    ASSERT_EQ(focusedLabel(), "Garnet ring");
    game.Tap("enter");
    game.Frames(20);
    EXPECT_EQ(Occurrences("Garnet ring"), 2) << "the node and its details\n" << ScreenText(game.world());
}

}  // namespace
}  // namespace Duskreach::Foundation
