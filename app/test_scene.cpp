/*
 * Builds a small demonstration scene wholly in code. RegisterTestScene hands the world a builder
 * under kTestSceneName; when that runs, BuildTestScene lays the room, places the shapes, sets up
 * the camera and adds the interface. The player object passes from the shapes to the camera, which
 * follows it, so the shapes must come first. Afterwards the scene runs on its components: Wander
 * moves shapes by the game clock, and the button's listener rewrites a label at each click.
 */
#include "app/test_scene.h"

#include "engine/canvas/widget_builders.h"
#include "engine/render/camera.h"
#include "engine/render/color_ops.h"
#include "engine/render/follow_camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tile_layer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <fmt/format.h>

#include <cmath>

namespace Duskreach::App {
namespace {

using namespace Engine;

// Six digits give an opaque colour, eight put the alpha last: in #E8C54799 it is 0x99, 153 of 255,
// so 0.6.
Color Hex(const char* text) {
    Color c;
    ParseHtmlColor(text, c);
    return c;
}

// Walks its object round a loop, so that the camera, the trail and the shapes have something to do.
class Wander : public Component {
public:
    Wander(Vec2 center, Vec2 radius, float speed, float spin) : center_(center), radius_(radius), speed_(speed), spin_(spin) {}

protected:
    void Tick() override {
        float t = Time::time() * speed_;
        // The place is worked out afresh from the clock, so it can't drift, and a position given
        // at creation holds only until the first Tick. The sine runs at twice the cosine's rate,
        // which makes a figure of eight lying on its side. The player, with centre (-1, 0.5),
        // radius (4, 2) and speed 0.6, keeps x within -5 to 3 and y within -1.5 to 2.5, and needs
        // about 10.5 seconds a round.
        object().SetPosition({center_.x + std::cos(t) * radius_.x, center_.y + std::sin(t * 2.f) * radius_.y, 0.f});
        // The spin, in degrees per second, is added to the present rotation, so a turn made
        // elsewhere is kept.
        object().SetLocalRotationZ(object().localRotationZ() + spin_ * Time::deltaTime());
    }

private:
    Vec2 center_, radius_;
    float speed_, spin_;
};

// In this namespace the function's name hides the engine's enumeration, which is why the sprites
// below spell out Engine::Shape.
Object& Shape(World& world, const char* name, Vec2 at, const Sprite& look, int order) {
    Object& o = world.CreateObject(name);
    o.SetPosition({at.x, at.y, 0.f});
    o.AddComponent<SpriteRenderer>(SpriteRendererDef{.sprite = look, .sortingOrder = order});
    return o;
}

void BuildRoom(World& world) {
    Object& room = world.CreateObject("Room");
    room.SetPosition({-8.f, -5.f, 0.f});
    TileLayerDef def;
    def.kinds = {
        {"Floor", {.color = Hex("#2F3040"), .outlineColor = Hex("#26263280"), .outlineWidth = 0.03f}},
        {"Wall", {.color = Hex("#5D4E86"), .outlineColor = Hex("#2A2142"), .outlineWidth = 0.06f}},
        {"Rune", {.shape = Engine::Shape::Diamond, .size = {0.7f, 0.7f}, .color = Hex("#3E7C8C")}},
    };
    TileLayer& floor = room.AddComponent<TileLayer>(def);
    floor.FillRect({0, 0}, {15, 9}, floor.FindKind("Floor"));
    // The walls go over the border cells after the fill; laid before it, they would be lost under
    // the floor. Each corner is set twice, to the same kind.
    for (int x = 0; x < 16; ++x) {
        floor.SetTile({x, 0}, "Wall");
        floor.SetTile({x, 9}, "Wall");
    }
    for (int y = 0; y < 10; ++y) {
        floor.SetTile({0, y}, "Wall");
        floor.SetTile({15, y}, "Wall");
    }
    floor.SetTile({7, 4}, "Wall");
    floor.SetTile({8, 4}, "Wall");
    // The runes have a layer of their own, drawn one order higher, so that the floor stays under
    // them. As a child of the room it moves along with the room's offset.
    Object& runes = world.CreateObject("Runes", &room);
    TileLayerDef runeDef;
    runeDef.kinds = {def.kinds[2]};
    runeDef.sortingOrder = 1;
    TileLayer& overlay = runes.AddComponent<TileLayer>(runeDef);
    // Index 0 is the rune here, though it is index 2 in the room's list: this layer's list holds
    // that one kind alone. The loop sets columns 3, 6, 9 and 12.
    for (int x = 3; x <= 12; x += 3) overlay.SetTile({x, 2}, 0);
}

// Hands the player back through the pointer, for the camera to follow. The sorting orders stack
// the drawing: portal 5, its sparks 6, beam 8, trail 9, figures 10, and the title far above them.
void BuildShapes(World& world, Object*& player) {
    player = &Shape(world, "Player", {-3.f, 0.f},
                    {.shape = Engine::Shape::Circle, .size = {0.9f, 0.9f}, .color = Hex("#E8C547"),
                     .outlineColor = Hex("#3B2F0B"), .outlineWidth = 0.06f},
                    10);
    player->AddComponent<Wander>(Vec2{-1.f, 0.5f}, Vec2{4.f, 2.f}, 0.6f, 0.f);
    // Both ends have the same yellow and differ in alpha alone, 0.6 down to 0, so the trail fades
    // without changing its hue.
    player->AddComponent<TrailRenderer>(TrailRendererDef{
        .time = 0.6f, .startWidth = 0.35f, .colorGradient = Gradient::Between(Hex("#E8C54799"), Hex("#E8C54700")),
        .sortingOrder = 9});
    Object& slime = Shape(world, "Slime", {3.5f, 1.5f},
                          {.shape = Engine::Shape::Triangle, .size = {1.1f, 1.f}, .color = Hex("#D9534F"),
                           .outlineColor = Hex("#4A1211"), .outlineWidth = 0.05f},
                          10);
    slime.AddComponent<Wander>(Vec2{3.5f, 1.f}, Vec2{1.f, 0.6f}, 1.3f, 40.f);
    Object& gem = Shape(world, "Gem", {-4.5f, -2.5f},
                        {.shape = Engine::Shape::Diamond, .size = {0.6f, 0.9f}, .color = Hex("#5BC0DE"),
                         .outlineColor = Hex("#FFFFFF"), .outlineWidth = 0.04f},
                        10);
    // With no horizontal radius the gem just bobs, between y -2.65 and -2.35. The doubled sine
    // rate makes that 4 radians a second, one bob in about 1.6 seconds.
    gem.AddComponent<Wander>(Vec2{-4.5f, -2.5f}, Vec2{0.f, 0.15f}, 2.f, 0.f);
    Shape(world, "Totem", {5.f, -2.5f},
          {.shape = Engine::Shape::Capsule, .size = {0.6f, 1.4f}, .color = Hex("#5CB85C"),
           .outlineColor = Hex("#1D3B1D"), .outlineWidth = 0.05f},
          10);
    Object& portal = Shape(world, "Portal", {0.5f, -2.8f},
                           {.shape = Engine::Shape::Ring, .size = {1.6f, 1.6f}, .color = Hex("#B57EDC"),
                            .outlineColor = Hex("#3D2352"), .outlineWidth = 0.04f, .ringThickness = 0.3f},
                           5);
    // Zero radius and speed pin the portal to its centre, leaving the spin: 30 degrees a second, a
    // full turn in 12 seconds.
    portal.AddComponent<Wander>(Vec2{0.5f, -2.8f}, Vec2{}, 0.f, 30.f);
    ParticleSystemDef sparks;
    sparks.looping = true;
    sparks.duration = 1.f;
    // At 30 a second and a life of at most 0.9 seconds, about 27 sparks are alive at once at the
    // most.
    sparks.rateOverTime = 30.f;
    sparks.startSpeed = {1.2f, 2.4f};
    sparks.startLifetime = {0.5f, 0.9f};
    sparks.shapeRadius = 0.6f;
    sparks.drag = 1.5f;
    sparks.startSize = {0.12f, 0.24f};
    sparks.endSizeFactor = 0.3f;
    sparks.startColor = MinMaxGradient(Hex("#D7B8FF"), Hex("#7F5AF0"));
    sparks.useColorOverLifetime = true;
    sparks.arcDegrees = 360.f;
    sparks.additive = true;
    sparks.sortingOrder = 6;
    portal.AddComponent<ParticleSystem>(sparks);

    Object& beam = world.CreateObject("Beam");
    // The ends are fixed points, the centre of the slime's path and the totem's place; the beam
    // doesn't follow the slime as it wanders.
    beam.AddComponent<LineRenderer>(LineRendererDef{.positions = {{3.5f, 1.f}, {5.f, -2.5f}},
                                                    .startWidth = 0.08f,
                                                    .endWidth = 0.02f,
                                                    .colorGradient = Gradient::Between(Hex("#FF8A80"), Hex("#5CB85C")),
                                                    .sortingOrder = 8});
    Object& title = world.CreateObject("Title");
    title.SetPosition({0.f, 4.4f, 0.f});
    title.AddComponent<WorldText>(WorldTextDef{.text = "Duskreach", .fontSize = 0.8f, .color = Hex("#F2E9FF"),
                                               .outlineColor = Hex("#1B1530"), .outlineWidth = 2.f, .sortingOrder = 16384});
}

void BuildCamera(World& world, Object& player) {
    Object& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>(CameraDef{.orthographicSize = 6.2f, .background = Hex("#121218")});
    FollowCamera& follow = cam.AddComponent<FollowCamera>(FollowCameraDef{.damping = 0.5f, .amplitudeGain = 0.3f});
    // The room's centre holds the view; the player pulls it a little.
    Object& center = world.CreateObject("Room Centre");
    center.SetPosition({0.f, -0.3f, 0.f});
    follow.AddMember(&center, 4.f);
    follow.AddMember(&player, 1.f);
    PostProcessDef post;
    post.vignette = {.active = true, .color = Hex("#000000"), .intensity = 0.4f, .smoothness = 0.4f};
    post.bloom = {.active = true, .intensity = 1.f, .tint = Hex("#B8A0FF")};
    world.CreateObject("Post").AddComponent<PostProcessVolume>(post);
}

void BuildInterface(World& world) {
    Canvas& canvas = CreateScreenCanvas(world, "Interface");
    Object& root = canvas.object();
    CreateLabel(root, "Scene", RectTransform::At({0.f, 1.f}, {24.f, -16.f}, {900.f, 50.f}, {0.f, 1.f}),
                TextDef{.text = "Test scene: <color=#B57EDC>tiles</color>, shapes, texts, particles",
                        .fontSize = 30.f, .alignment = TextAnchor::UpperLeft, .wrap = false});
    CreateLabel(root, "Chinese", RectTransform::At({0.f, 1.f}, {24.f, -62.f}, {600.f, 50.f}, {0.f, 1.f}),
                TextDef{.text = "暮色之塔 · 测试场景", .face = FontFace::Alternate, .fontSize = 28.f,
                        .color = {0.8f, 0.8f, 0.9f, 1.f}, .alignment = TextAnchor::UpperLeft, .wrap = false});
    Text& count = CreateLabel(root, "Clicks", RectTransform::At({1.f, 0.f}, {-220.f, 150.f}, {400.f, 40.f}),
                              TextDef{.text = "Not clicked yet", .fontSize = 26.f, .color = {0.8f, 0.8f, 0.9f, 1.f}});
    Button& button = CreateButton(root, "Test Button", RectTransform::At({1.f, 0.f}, {-220.f, 80.f}, {360.f, 80.f}),
                                  "Test button", WidgetStyle{.background = Hex("#4B3F72")});
    // The listener outlives this function, so it holds the label by handle and looks it up at each
    // click. If the label is gone, the click is still counted and no text is set.
    Handle<Text> label(&count);
    // The count is shared with the listener and so lives as long as it does. Each build of the
    // scene starts again from 0.
    auto clicks = std::make_shared<int>(0);
    button.onClick.AddListener([label, clicks] {
        ++*clicks;
        // Only a count of 1 drops the plural: "Clicked 1 time", then "Clicked 2 times".
        if (Text* t = label.get()) t->SetText(fmt::format("Clicked {} time{}", *clicks, *clicks == 1 ? "" : "s"));
    });
}

}  // namespace

void BuildTestScene(World& world) {
    BuildRoom(world);
    Object* player = nullptr;
    BuildShapes(world, player);
    BuildCamera(world, *player);
    BuildInterface(world);
}

void RegisterTestScene(World& world) { world.scenes().Register(kTestSceneName, BuildTestScene); }

}  // namespace Duskreach::App
