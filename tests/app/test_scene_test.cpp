/*
 * Loads the built-in test scene on a 1280x720 device that records what is drawn, then checks it in
 * two ways. The first test looks at the tiles and at the recorded texts and triangles, the second
 * clicks the button and reads its counter.
 */
#include "app/test_scene.h"

#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "engine/render/render_service.h"
#include "engine/render/tile_layer.h"
#include "engine/render/world_text.h"
#include "engine/core/world.h"
#include "support/canvas_fixture.h"
#include "support/recording_graphics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Duskreach::App {
namespace {

using namespace Engine;

class TestSceneTest : public Testing::CanvasFixture {
protected:
    TestSceneTest() {
        auto dev = std::make_unique<Testing::RecordingGraphics>(IntSize{1280, 720});
        // The render service takes over the device on the next line, so this plain pointer is kept
        // for reading the record and is good only while the service holds the device.
        rec = dev.get();
        world.GetService<RenderService>().SetDevice(std::move(dev));
        RegisterTestScene(world);
        world.scenes().Load(kTestSceneName);
        // One frame brings the scene up and draws it, so the device has to be set before this
        // step.
        world.Step(1.f / 60.f);
    }
    Testing::RecordingGraphics* rec = nullptr;
};

TEST_F(TestSceneTest, ShowsATiledRoomShapesAWorldTextAndAButton) {
    const TileLayer* room = world.Find("Room")->GetComponent<TileLayer>();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->GetTileName({0, 0}), "Wall");
    EXPECT_EQ(room->GetTileName({3, 3}), "Floor");
    std::vector<std::string> texts = rec->texts();
    auto shows = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(shows("Duskreach"));
    EXPECT_TRUE(shows("Test button"));
    // A lower bound only, so that small changes to the scene do not break the test.
    EXPECT_GT(rec->stats().triangles, 500) << "tiles and shapes were drawn";
}

TEST_F(TestSceneTest, TheButtonCountsItsClicks) {
    Object* button = world.Find("Test Button");
    ASSERT_TRUE(button);
    Click(*button);
    Click(*button);
    EXPECT_EQ(world.Find("Clicks")->GetComponent<Text>()->text(), "Clicked 2 times");
}

}  // namespace
}  // namespace Duskreach::App
