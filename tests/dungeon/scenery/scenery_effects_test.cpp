/*
 * Tries four small scenery components, each on objects built by hand in a world and moved on by
 * stepped frames. One shifts a layer against the camera, one fades a sprite while someone stands
 * behind it, one varies a light and one swaps the player's step sound. The fade and the step sound
 * react to trigger contacts, so those tests move an object and then run several frames before they
 * look at the result.
 */
#include "dungeon/scenery/light_flicker.h"
#include "dungeon/scenery/parallax.h"
#include "engine/render/light_2d.h"
#include <set>
#include "dungeon/scenery/stepping_sound_effect_changer.h"
#include "dungeon/scenery/transparency_detection.h"

#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/world.h"
#include "foundation/shared/settings.h"
#include "combat/motion_events.h"
#include "dungeon/room.h"
#include "support/projectile_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Dungeon {
namespace {

TEST(ParallaxTest, TheDefaultLayerDriftsAFractionAgainstTheCamera) {
    Engine::World world;
    Engine::Object& camera = world.CreateObject("Camera");
    auto& cam = camera.AddComponent<Engine::Camera>();
    Engine::Object& layer = world.CreateObject("Layer");
    layer.SetPosition({2.f, 1.f, 0.f});
    auto& parallax = layer.AddComponent<Parallax>();
    parallax.cam = &cam;
    struct Case {
        Engine::Vec2 camera, layer;
    };
    // The layer moves by -0.15 of the camera's distance from (2, 1): one unit right gives 2 - 0.15
    // = 1.85, ten units down gives 1 + 1.5 = 2.5. The last row's x is back at 2, so shifts do not
    // add up from row to row.
    for (const Case& c : {Case{{2.f, 1.f}, {2.f, 1.f}}, Case{{3.f, 1.f}, {1.85f, 1.f}}, Case{{2.f, -9.f}, {2.f, 2.5f}}}) {
        camera.SetPosition({c.camera.x, c.camera.y, 0.f});
        world.StepFrames(2, 0.02f);
        EXPECT_NEAR(layer.position().x, c.layer.x, 1e-4f) << c.camera.x << "," << c.camera.y;
        EXPECT_NEAR(layer.position().y, c.layer.y, 1e-4f) << c.camera.x << "," << c.camera.y;
    }
}

TEST(TransparencyDetectionTest, TwoOccupantsFadeItOnceAndItReturnsWhenBothHaveLeft) {
    Engine::World world;
    Engine::Object& tree = world.CreateObject("Tree");
    auto& sprite = tree.AddComponent<Engine::SpriteRenderer>();
    tree.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {2.f, 2.f}, .isTrigger = true});
    auto& see = tree.AddComponent<TransparencyDetection>();
    // Builds a body with a child that carries the tag and the trigger, and returns the body.
    // Moving the body takes the feet along, and the tag under test is the child's, not the body's.
    auto feet = [&](std::string_view tag, float x) {
        Engine::Object& body = world.CreateObject("Body");
        body.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
        Engine::Object& f = world.CreateObject("Feet", &body);
        f.SetTag(std::string(tag));
        f.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.2f, .isTrigger = true});
        body.SetPosition({x, 0.f, 0.f});
        return &body;
    };
    // All three start well outside the tree's box, which reaches only from -1 to 1.
    Engine::Object* a = feet(Foundation::Settings::groundHitbox, 10.f);
    Engine::Object* b = feet(Foundation::Settings::groundHitbox, 12.f);
    Engine::Object* sword = feet("Untagged", 14.f);
    auto seconds = [&](float s) { world.StepFrames(static_cast<int>(s * 50.f + 0.5f), 0.02f); };
    seconds(0.1f);
    sword->SetPosition({0.f, 0.f, 0.f});
    seconds(0.2f);
    EXPECT_EQ(see.collidersInside(), 0) << "only feet count";
    a->SetPosition({0.f, 0.f, 0.f});
    seconds(0.2f);
    b->SetPosition({0.3f, 0.f, 0.f});
    // Long enough for the fade to finish. The second pair of feet raises the count to 2 but must
    // not start another fade.
    seconds(0.6f);
    EXPECT_EQ(see.collidersInside(), 2);
    EXPECT_EQ(see.fadesStarted(), 1) << "faded once";
    EXPECT_NEAR(sprite.alpha(), 0.8f, 1e-4f);
    // The count falls to 1 and not to 0, so the sprite has to stay faded.
    a->SetPosition({10.f, 0.f, 0.f});
    seconds(0.6f);
    EXPECT_NEAR(sprite.alpha(), 0.8f, 1e-4f) << "one is still behind it";
    b->SetPosition({12.f, 0.f, 0.f});
    // Caught in the middle of the way back: a sprite that jumped straight to full alpha would fail
    // the upper bound.
    seconds(0.2f);
    const float halfway = sprite.alpha();
    EXPECT_GT(halfway, 0.8f);
    EXPECT_LT(halfway, 1.f) << "it fades over its time";
    seconds(0.4f);
    EXPECT_NEAR(sprite.alpha(), 1.f, 1e-4f);
    EXPECT_EQ(see.collidersInside(), 0);
}

TEST(LightFlickerTest, TheLightTakesRandomIntensitiesInItsRangeWhileEnabled) {
    Engine::World world;
    // Created inactive, so the ranges below are in place before the flicker first runs.
    Engine::Object& lamp = world.CreateObject("Lamp", nullptr, false);
    auto& light = lamp.AddComponent<Engine::Light2D>();
    auto& flicker = lamp.AddComponent<LightFlicker>();
    flicker.lightIntensityMin = 0.4f;
    flicker.lightIntensityMax = 0.6f;
    // Equal limits fix the time between changes at 0.1 seconds, which is the six frames that each
    // round of the loop steps.
    flicker.lightFlickerTimeMin = flicker.lightFlickerTimeMax = 0.1f;
    lamp.SetActive(true);
    std::set<float> seen;
    for (int i = 0; i < 30; ++i) {
        world.StepFrames(6, 1.f / 60.f);
        seen.insert(light.intensity());
        EXPECT_GE(light.intensity(), 0.4f);
        EXPECT_LE(light.intensity(), 0.6f);
    }
    // Asks for far fewer than 30 different values, so a change that lands a frame late or a
    // repeated value does no harm.
    EXPECT_GT(seen.size(), 10u) << "it flickers";
    flicker.SetEnabled(false);
    const float held = light.intensity();
    world.StepFrames(60, 1.f / 60.f);
    EXPECT_EQ(light.intensity(), held) << "still once disabled";
}

// Answers for the run with whichever room the test sets. The pointer is not owned, and it stays
// null until it is set.
struct RoomRun : Testing::RunControllerDouble {
    Room* room = nullptr;
    Room* GetCurrentRoom() const override { return room; }
};

TEST(SteppingSoundEffectChangerTest, AnAreaChangesThePlayersStepsAndLeavingItRestoresTheRoomsSound) {
    Engine::World world;
    Room room;
    // The sound to go back to: it is the room's own and is read through the current room when the
    // player leaves the area.
    room.roomStepSoundEffect.soundEffectClip = "Sfx/StepStone";
    RoomRun run;
    run.room = &room;
    Engine::Object& area = world.CreateObject("Carpet");
    area.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {2.f, 2.f}, .isTrigger = true});
    area.AddComponent<SteppingSoundEffectChanger>().stepSoundEffect.soundEffectClip = "Sfx/StepCarpet";
    Engine::Object& player = world.CreateObject("Player");
    player.SetTag(std::string(Foundation::Settings::playerTag));
    player.SetPosition({10.f, 0.f, 0.f});
    player.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
    player.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.25f});
    auto& motion = player.AddComponent<Combat::MotionEvents>();
    std::vector<std::string> heard;
    Engine::Connections listening;
    // The clip name is copied out at once, so nothing has to keep the pointer. A null sound is
    // recorded as "none" and not dereferenced.
    listening += motion.OnStepSoundEffectChanged.Subscribe(
        [&](const Foundation::SoundEffectSO* s) { heard.push_back(s ? s->soundEffectClip : "none"); });
    world.StepFrames(5, 0.02f);
    EXPECT_TRUE(heard.empty());
    player.SetPosition({0.f, 0.f, 0.f});
    world.StepFrames(5, 0.02f);
    // Stops the test here if nothing was heard, because back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "Sfx/StepCarpet");
    player.SetPosition({10.f, 0.f, 0.f});
    world.StepFrames(5, 0.02f);
    EXPECT_EQ(heard.back(), "Sfx/StepStone") << "the room the player is in";
}

}  // namespace
}  // namespace Duskreach::Dungeon
