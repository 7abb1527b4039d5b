/*
 * Plays the entrance room of a Warrior run in the shipped game and judges its props by what the
 * screen shows. The fixture seeds the random sources, passes the title, loads the run and steps
 * the world at 60 frames a second until the level is announced as playing. Each test then looks up
 * a prop's drawn sprite, walks the hero there with a scripted gamepad, and checks sprites, event
 * counts and the hit points in the screen text. Places and values are noted before the hero acts,
 * because the sprite may be gone or changed afterwards.
 */
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "support/screen_reader.h"
#include "support/shipped_game.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace Duskreach::Foundation {
namespace {

// What a person sees of the entrance: the drawn sprites by name, the hero's figure, the hit
// points written on the bar.
struct Screen {
    Engine::World& world;

    std::vector<Engine::SpriteRenderer*> Drawn(std::string_view name) const {
        std::vector<Engine::SpriteRenderer*> out;
        for (Engine::SpriteRenderer* s : world.FindObjectsOfType<Engine::SpriteRenderer>())
            if (s->sprite().name == name && s->isActiveAndEnabled()) out.push_back(s);
        return out;
    }
    std::optional<Engine::Vec2> Hero() const {
        // The figure is the one drawn thing tagged as the player.
        for (Engine::Object* o : world.FindObjectsWithTag(Settings::playerTag))
            if (o->activeInHierarchy() && o->HasNoParent()) return o->position().xy();
        return std::nullopt;
    }
    // Distances are measured from the hero, so without one the result is empty even when such
    // sprites are drawn. Of two equally near sprites the first found stays.
    std::optional<Engine::Vec2> Nearest(std::string_view name) const {
        const std::optional<Engine::Vec2> hero = Hero();
        std::optional<Engine::Vec2> best;
        for (Engine::SpriteRenderer* s : Drawn(name)) {
            const Engine::Vec2 at = s->object().position().xy();
            if (hero && (!best || Engine::Vec2::Distance(at, *hero) < Engine::Vec2::Distance(*best, *hero))) best = at;
        }
        return best;
    }
    // In "x/y 80/100" the first slash has no digit before it and is passed over, and the second
    // yields 80. Text without such a pair gives -1, which callers must rule out before comparing.
    int HitPoints() const {
        // The health bar reads "HP/MAX": the first number that stands before a slash and a number.
        const std::string text = Testing::ScreenText(world);
        // The cast matters because std::isdigit is undefined for negative char values, which
        // non-ASCII text can hold.
        auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(text[i])) != 0; };
        for (std::size_t slash = text.find('/'); slash != std::string::npos; slash = text.find('/', slash + 1)) {
            std::size_t start = slash;
            while (start > 0 && digit(start - 1)) --start;
            if (start < slash && slash + 1 < text.size() && digit(slash + 1)) return std::stoi(text.substr(start, slash - start));
        }
        return -1;
    }
};

class RoomPropsPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Random::InitState(11);
        Engine::SharedRandom::Seed(11);
        Engine::Guid::Seed(11);
        ASSERT_TRUE(game.EnterTitle());
        game.LoadRun("Warrior");
        pad = std::make_unique<Engine::ScriptedInputDevice>(game.world().GetService<Engine::InputService>(),
                                                            Engine::DeviceKind::Gamepad, "PropsPad");
        bool playing = false;
        Engine::Connections waiting;  // ends with this function, as does the flag it writes
        // The flag is or-ed, so a later event with another name cannot clear it before the loop
        // looks.
        waiting += GameStaticEvents::OnGameEvent.Subscribe([&](std::string_view e) { playing |= e == Settings::playingDungeonLevel; });
        for (int i = 0; i < 60 * 20 && !playing; ++i) game.world().Step(1.f / 60.f);
        ASSERT_TRUE(playing);
        Seconds(1.5f);  // the room's hazards materialise
    }
    // The frame count is truncated: 1.5 s is 90 frames, and anything under a sixtieth of a second
    // steps nothing.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.f); ++i) game.world().Step(1.f / 60.f);
    }
    // Walks the stick toward a point until the hero stands within reach of it.
    bool WalkTo(Engine::Vec2 target, float reach) {
        // Gives up after 600 frames. The direction is taken anew each frame in a straight line,
        // with no way round obstacles.
        for (int i = 0; i < 60 * 10; ++i) {
            const std::optional<Engine::Vec2> hero = screen.Hero();
            if (!hero) return false;
            const Engine::Vec2 to = target - *hero;
            // Tested before the stick is set, so a hero already on the spot never has a zero
            // vector normalised.
            if (to.Magnitude() <= reach) {
                pad->Set("leftStick", Engine::Vec2{0.f, 0.f});
                return true;
            }
            pad->Set("leftStick", to.Normalized());
            game.world().Step(1.f / 60.f);
        }
        // The stick is centred on a timeout too, or the hero would keep walking through the
        // caller's next steps.
        pad->Set("leftStick", Engine::Vec2{0.f, 0.f});
        return false;
    }

    Testing::ShippedGame game;
    // Built from the game's world, so game has to be declared above it.
    Screen screen{game.world()};
    std::unique_ptr<Engine::ScriptedInputDevice> pad;
    Engine::Connections listening;
};

TEST_F(RoomPropsPlayTest, TheEntranceChestSpillsLootAndItsSpikePitHurts) {
    const std::optional<Engine::Vec2> chest = screen.Nearest("Chest");
    ASSERT_TRUE(chest.has_value()) << "the entrance shows a chest";
    const Engine::Color closed = screen.Drawn("Chest").front()->color();
    const auto glowsNear = [&](Engine::Vec2 at) {
        int n = 0;
        for (Engine::SpriteRenderer* s : screen.Drawn("PickupGlow")) n += Engine::Vec2::Distance(s->object().position().xy(), at) < 3.f;
        return n;
    };
    EXPECT_EQ(glowsNear(*chest), 0);
    int rozuvov = 0;
    listening += GameStaticEvents::OnRozuvovPicked.Subscribe([&](int) { ++rozuvov; });
    ASSERT_TRUE(WalkTo(*chest, 0.5f));
    Seconds(0.3f);
    const Engine::Color open = screen.Drawn("Chest").front()->color();
    EXPECT_NE(open.r, closed.r) << "it shows itself opened";
    // Counted before the long wait, since loot picked up later no longer lies there. Two glows and
    // no pickup give 2, no glow and one pickup give 1, and either passes the sum below.
    const int lying = glowsNear(*chest);
    Seconds(3.f);
    EXPECT_GT(lying + rozuvov, 0) << "its loot lies around it, or flew to the hero already";
    EXPECT_GT(rozuvov, 0) << "the hero took the Rozuvov it held";

    const std::optional<Engine::Vec2> pit = screen.Nearest("SpikePit");
    ASSERT_TRUE(pit.has_value()) << "the entrance shows a spike pit";
    const int before = screen.HitPoints();
    // Also rejects the -1 that stands for an unreadable bar.
    ASSERT_GT(before, 0);
    ASSERT_TRUE(WalkTo(*pit, 0.2f));
    Seconds(0.6f);
    EXPECT_LT(screen.HitPoints(), before) << "the pit hurt the hero";
    // Another pit may now be the nearest, so only one within 0.1 of the old place counts as still
    // there.
    EXPECT_FALSE(screen.Nearest("SpikePit").has_value() &&
                 Engine::Vec2::Distance(*screen.Nearest("SpikePit"), *pit) < 0.1f)
        << "a sprung pit is gone";
}

TEST_F(RoomPropsPlayTest, StruckCratesBreakAndDropTheirLoot) {
    const std::optional<Engine::Vec2> crate = screen.Nearest("Crate");
    ASSERT_TRUE(crate.has_value()) << "the entrance shows a crate";
    int rozuvov = 0, broken = 0;
    listening += GameStaticEvents::OnRozuvovPicked.Subscribe([&](int) { ++rozuvov; });
    listening += GameStaticEvents::OnPropDestroyed.Subscribe([&] { ++broken; });
    ASSERT_TRUE(WalkTo(*crate, 0.9f));
    // Once the crate is gone the nearest one is another, farther off, or none, and both read as
    // broken.
    const auto crateStands = [&] {
        const std::optional<Engine::Vec2> c = screen.Nearest("Crate");
        return c && Engine::Vec2::Distance(*c, *crate) < 0.1f;
    };
    // At most 12 blows of half a second each, 6 frames held and 24 released, so that every blow is
    // a fresh press.
    for (int swing = 0; swing < 12 && crateStands(); ++swing) {
        pad->Press("buttonSouth");
        Seconds(0.1f);
        pad->Release("buttonSouth");
        Seconds(0.4f);
    }
    EXPECT_FALSE(crateStands()) << "the crate broke under the blows";
    // Counts any destroyed prop, so a neighbour broken by the same blows would fail this as well.
    EXPECT_EQ(broken, 1);
    Seconds(3.f);
    EXPECT_GT(rozuvov, 0) << "its coins flew to the hero";
}

}  // namespace
}  // namespace Duskreach::Foundation
