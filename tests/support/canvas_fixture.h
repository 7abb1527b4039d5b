#pragma once
// A headless world at 1280x720 with one screen canvas designed for 1920x1080 (scale 2/3), and
// helpers to find where an element sits on screen and to click it.
#include "engine/canvas/event_system.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Testing {

class CanvasFixture : public ::testing::Test {
protected:
    CanvasFixture();
    // The centre of an element in screen coordinates (origin bottom left).
    Engine::Vec2 CenterOf(const Engine::Object& element) const;
    // A press and release at the element's centre, handled by the next frame.
    void Click(const Engine::Object& element);
    void ClickAt(Engine::Vec2 screen);

    Engine::World world;
    Engine::Canvas* canvas = nullptr;
    Engine::Object* root = nullptr;
    Engine::EventSystem* events = nullptr;
};

}  // namespace Duskreach::Testing
