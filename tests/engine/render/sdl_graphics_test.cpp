/*
 * Draws through SDL into an offscreen image and compares the pixels read back with values worked
 * out by hand. The fixture's tests go the whole way from world objects through the render service
 * to a captured frame. The device tests skip the world: they begin a frame, send triangles or
 * painter shapes straight to the device and read the pixels. Colours that went through blending
 * are allowed a small rounding error, while untouched pixels are mostly compared exactly.
 */
#include "engine/render/detail/sdl_graphics.h"

#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tile_layer.h"
#include "engine/render/world_text.h"
#include "engine/core/world.h"
#include "support/frame_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Duskreach::Engine {
namespace {

// Real pixels through SDL's software renderer; no display needed.
class SdlGraphicsTest : public ::testing::Test {
protected:
    // The setup is here and not in a constructor because ASSERT_TRUE returns from the function on
    // failure, which a constructor does not allow; a fatal failure here also keeps the test body
    // from running without a device.
    void SetUp() override {
        auto dev = SdlGraphics::CreateOffscreen({320, 180});
        ASSERT_TRUE(dev);
        world.GetService<RenderService>().SetDevice(std::move(dev));
        Object& cam = world.CreateObject("Camera");
        cam.AddComponent<Camera>(CameraDef{.orthographicSize = 5.f, .background = {0.f, 0.f, 0.f, 1.f}});
    }
    Bitmap Capture() { return Testing::CaptureFrame(world); }
    World world;
};

TEST_F(SdlGraphicsTest, DrawsTilesAndShapesInSortingOrder) {
    Object& room = world.CreateObject("room");
    room.SetPosition({-3.f, -3.f, 0.f});
    TileLayerDef def;
    def.kinds.push_back({"floor", Sprite{.color = {0.f, 0.f, 1.f, 1.f}}});
    TileLayer& tiles = room.AddComponent<TileLayer>(def);
    tiles.FillRect({0, 0}, {5, 5}, 0);
    Object& ball = world.CreateObject("ball");
    ball.AddComponent<SpriteRenderer>(SpriteRendererDef{
        .sprite = {.shape = Shape::Circle, .size = {2.f, 2.f}, .color = {1.f, 0.f, 0.f, 1.f}}, .sortingOrder = 1});

    Bitmap img = Capture();
    ASSERT_EQ(img.width, 320);
    EXPECT_EQ(img.At(160, 90), (Rgba8{255, 0, 0, 255})) << "the circle sits over the floor";
    // An orthographic size of 5 shows 10 units over 180 pixels, so 18 pixels a unit. The probe
    // (128, 126) lies about 1.8 units left of and 2 below the centre: within the floor, which
    // spans -3 to 3, and outside the circle of radius 1.
    EXPECT_EQ(img.At(160 - 2 * 18 + 4, 90 + 2 * 18), (Rgba8{0, 0, 255, 255})) << "floor outside the circle";
    EXPECT_EQ(img.At(5, 5), (Rgba8{0, 0, 0, 255})) << "background beyond the room";
}

// Opaque and see-through triangles go to SDL in separate submissions (the opaque ones without
// blending): the order of the calls must still decide what ends on top, and blending must be
// exact where it applies.
TEST(SdlGraphicsDevice, OpaqueAndTranslucentTrianglesKeepTheirOrder) {
    auto dev = SdlGraphics::CreateOffscreen({40, 20});
    ASSERT_TRUE(dev);
    auto quad = [&](float x0, float x1, Rgba8 c) {
        // Two triangles that share the diagonal from top left to bottom right, in pixels and over
        // the full height of 20.
        const Vertex v[6] = {{{x0, 0.f}, c, {}}, {{x1, 0.f}, c, {}}, {{x1, 20.f}, c, {}},
                             {{x0, 0.f}, c, {}}, {{x1, 20.f}, c, {}}, {{x0, 20.f}, c, {}}};
        dev->DrawTriangles(v, 6, 0);
    };
    dev->BeginFrame({0.f, 0.f, 0.f, 1.f});
    // The quads split the image into four strips of 10 pixels, each with a different stack, and
    // the probes below take the middle of each strip. At x = 15 an alpha of 128 / 255 = 0.502
    // leaves about 99 of the ground's 200 red and adds about 100 blue.
    quad(0.f, 40.f, {200, 0, 0, 255});   // opaque ground
    quad(10.f, 30.f, {0, 0, 200, 128});  // half see-through over it
    quad(20.f, 40.f, {0, 200, 0, 255});  // opaque again, over both
    quad(30.f, 40.f, {0, 0, 0, 0});      // fully transparent: changes nothing
    Bitmap img;
    ASSERT_TRUE(dev->ReadPixels(img));
    struct Case {
        int x;
        Rgba8 expected;
        const char* why;
    } cases[] = {
        {5, {200, 0, 0, 255}, "the opaque ground alone"},
        {15, {99, 0, 100, 255}, "blended over the ground"},
        {25, {0, 200, 0, 255}, "the later opaque quad covers the blend"},
        {35, {0, 200, 0, 255}, "a transparent quad leaves what is under it"},
    };
    for (const Case& c : cases) {
        const Rgba8 got = img.At(c.x, 10);
        EXPECT_NEAR(got.r, c.expected.r, 1) << c.why;
        EXPECT_NEAR(got.g, c.expected.g, 1) << c.why;
        EXPECT_NEAR(got.b, c.expected.b, 1) << c.why;
    }
}

// A see-through shape of many triangles is filled apart and blended in once: each blend mode
// must give SDL's own sums inside it, and nothing may change beside it or beyond the clip.
TEST(SdlGraphicsDevice, SeeThroughShapesBlendOnceInEachMode) {
    auto dev = SdlGraphics::CreateOffscreen({60, 40});
    ASSERT_TRUE(dev);
    Painter painter(*dev);
    struct Case {
        BlendMode mode;
        Rgba8 inside;
        const char* why;
    } cases[] = {
        {BlendMode::Alpha, {178, 50, 50, 255}, "half of the red over the grey"},
        {BlendMode::Additive, {228, 100, 100, 255}, "half of the red added"},
        {BlendMode::Multiply, {100, 0, 0, 255}, "the grey times the red"},
    };
    // Over a grey of 100, red at alpha 0.5 gives 100 * 0.5 + 255 * 0.5 = 178 in alpha mode and 100
    // + 127.5 = 228 when added. Multiplying gives 100 * 1 for red and 0 for the others, and the
    // alpha plays no part.
    for (const Case& c : cases) {
        dev->BeginFrame({100.f / 255.f, 100.f / 255.f, 100.f / 255.f, 1.f});
        const IntRect clip{0, 0, 40, 40};
        dev->SetClipRect(&clip);
        dev->SetBlendMode(c.mode);
        // A disc around (30, 20), radius 15: its right part lies beyond the clip.
        painter.FillShape(Shape::Circle, {15.f, 5.f}, {45.f, 35.f}, Affine2::Identity(), {1.f, 0.f, 0.f, 0.5f});
        dev->SetBlendMode(BlendMode::Alpha);
        dev->SetClipRect(nullptr);
        Bitmap img;
        ASSERT_TRUE(dev->ReadPixels(img));
        // The first probe is 5 pixels from the centre. The corner (17, 7) is inside the shape's
        // box but 18 pixels from the centre, beyond the radius of 15. The last, at x = 42, is
        // inside the disc but past the clip's edge at 40.
        const Rgba8 in = img.At(25, 20), corner = img.At(17, 7), clipped = img.At(42, 20);
        EXPECT_NEAR(in.r, c.inside.r, 2) << c.why;
        EXPECT_NEAR(in.g, c.inside.g, 2) << c.why;
        EXPECT_EQ(corner, (Rgba8{100, 100, 100, 255})) << c.why << ": the box's corner outside the disc";
        EXPECT_EQ(clipped, (Rgba8{100, 100, 100, 255})) << c.why << ": beyond the clip";
    }
}

// See-through shapes that do not overlap share one pass through the scratch image: overlapping
// ones must still blend one over the other, later drawing must stay on top, and a clipped
// shape's triangles must not leak into a neighbour's box.
TEST(SdlGraphicsDevice, SeeThroughShapesSharingAPassBlendAsDrawnOneByOne) {
    auto dev = SdlGraphics::CreateOffscreen({80, 48});
    ASSERT_TRUE(dev);
    Painter painter(*dev);
    const Color red{1.f, 0.f, 0.f, 0.5f}, blue{0.f, 0.f, 1.f, 0.5f};
    dev->BeginFrame({100.f / 255.f, 100.f / 255.f, 100.f / 255.f, 1.f});
    painter.FillShape(Shape::Circle, {5.f, 5.f}, {25.f, 25.f}, Affine2::Identity(), red);
    // The two red discs overlap between x 15 and 25, so the second must blend over the result of
    // the first: red goes 100, 178, 216 and green 100, 50, 25.
    painter.FillShape(Shape::Circle, {15.f, 5.f}, {35.f, 25.f}, Affine2::Identity(), red);
    painter.FillShape(Shape::Circle, {45.f, 5.f}, {65.f, 25.f}, Affine2::Identity(), blue);
    // Opaque and over the blue disc's right edge from x = 60 on: the discs drawn before it must
    // reach the image first, or the blue would end up on top.
    painter.FillRect({60.f, 0.f}, {80.f, 25.f}, Affine2::Identity(), {0.f, 200.f / 255.f, 0.f, 1.f});
    const IntRect clip{0, 36, 80, 12};
    dev->SetClipRect(&clip);
    painter.FillShape(Shape::Circle, {32.f, 27.f}, {48.f, 43.f}, Affine2::Identity(), red);  // shows below y 36 only
    dev->SetClipRect(nullptr);
    // What shows of the clipped disc starts at y 36 and this one's box ends at 35, so the two may
    // share a pass. Their full outlines do overlap, from y 27 to 35. The probe at (33, 35) lies
    // inside the clipped disc and outside this one, so red there would mean hidden triangles had
    // leaked.
    painter.FillShape(Shape::Circle, {32.f, 19.f}, {48.f, 35.f}, Affine2::Identity(), blue);
    Bitmap img;
    ASSERT_TRUE(dev->ReadPixels(img));
    struct Probe {
        int x, y;
        Rgba8 expected;
        const char* why;
    } probes[] = {
        {8, 15, {178, 50, 50, 255}, "one red disc"},
        {20, 15, {216, 25, 25, 255}, "two red discs blend one over the other"},
        {50, 15, {50, 50, 178, 255}, "the blue disc apart"},
        {62, 15, {0, 200, 0, 255}, "the opaque box drawn later covers the blue disc"},
        {40, 40, {178, 50, 50, 255}, "the clipped disc below its clip's edge"},
        {40, 27, {50, 50, 178, 255}, "the last disc over the clipped one's hidden part"},
        {33, 35, {100, 100, 100, 255}, "in the last disc's box, outside it: the clipped disc stays hidden"},
    };
    for (const Probe& p : probes) {
        const Rgba8 got = img.At(p.x, p.y);
        EXPECT_NEAR(got.r, p.expected.r, 2) << p.why;
        EXPECT_NEAR(got.g, p.expected.g, 2) << p.why;
        EXPECT_NEAR(got.b, p.expected.b, 2) << p.why;
    }
}

TEST_F(SdlGraphicsTest, DrawsTextInBothFaces) {
    Object& a = world.CreateObject("label");
    a.AddComponent<WorldText>(WorldTextDef{.text = "Duskreach", .fontSize = 1.5f});
    Object& b = world.CreateObject("chinese");
    b.SetPosition({0.f, -3.f, 0.f});
    b.AddComponent<WorldText>(WorldTextDef{.text = "暮色之塔", .fontSize = 1.5f});
    Bitmap img = Capture();
    // Counts the bright pixels in a band of rows. At 18 pixels a unit the label is centred near
    // row 90 and the Chinese text, 3 units lower, near row 144. The bands do not overlap, so one
    // text cannot stand in for the other.
    auto lit = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.At(x, y).r > 128) ++n;
        return n;
    };
    EXPECT_GT(lit(75, 105), 50) << "the Latin text shows";
    EXPECT_GT(lit(130, 170), 50) << "the Chinese text shows through the CJK fallback";
}

TEST_F(SdlGraphicsTest, ScreenshotIsAPngFile) {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "duskreach_shot_test.png";
    // A file left by an earlier run would otherwise pass for this one's result.
    std::filesystem::remove(path);
    bool written = false;
    world.GetService<RenderService>().RequestScreenshot(path.string(), [&](bool ok) { written = ok; });
    // The request is carried out while the world draws this frame, so the callback has run by the
    // time Step returns.
    world.Step(0.016f);
    ASSERT_TRUE(written);
    std::ifstream f(path, std::ios::binary);
    // Zeroed, so a file that is too short fails the checks below instead of leaving stray bytes to
    // compare.
    unsigned char head[24] = {};
    f.read(reinterpret_cast<char*>(head), 24);
    EXPECT_EQ(std::string(head + 1, head + 4), "PNG");
    EXPECT_EQ(std::string(head + 12, head + 16), "IHDR");
    // A PNG has an 8-byte signature, then the IHDR chunk's length and type, then width at byte 16
    // and height at byte 20, both big-endian in 4 bytes. The low two bytes are enough here: 320 is
    // 1 * 256 + 64.
    EXPECT_EQ(head[18] * 256 + head[19], 320) << "width";
    EXPECT_EQ(head[22] * 256 + head[23], 180) << "height";
    // No partly written file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace Duskreach::Engine
