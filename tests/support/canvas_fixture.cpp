/*
 * Gives tests a canvas on a device that needs no window, and turns an element's frame into the
 * screen point where a click lands.
 */
#include "support/canvas_fixture.h"

#include "engine/render/headless_graphics.h"
#include "engine/render/render_service.h"

namespace Duskreach::Testing {

using namespace Engine;

CanvasFixture::CanvasFixture() {
    world.GetService<RenderService>().SetDevice(std::make_unique<HeadlessGraphics>(IntSize{1280, 720}));
    canvas = &CreateScreenCanvas(world);
    root = &canvas->object();
    events = &world.GetService<EventSystem>();
}

Vec2 CanvasFixture::CenterOf(const Object& element) const {
    RectFrame f;
    if (!ResolveFrame(element, f)) {
        // ADD_FAILURE does not stop the test, so a default Vec2 is returned and the caller runs on
        // with it.
        ADD_FAILURE() << element.name() << " is not under a canvas";
        return {};
    }
    return PixelsToScreen(f.toPixels.Apply(f.rect.center()), const_cast<World&>(world).GetService<RenderService>().screenSize());
}

void CanvasFixture::Click(const Object& element) { ClickAt(CenterOf(element)); }

void CanvasFixture::ClickAt(Vec2 screen) {
    events->Click(screen);
    world.Step(0.016f);
}

}  // namespace Duskreach::Testing
