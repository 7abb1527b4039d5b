/*
 * Loads the game's hazard assets and room templates by type and checks that the content is
 * complete and reads without errors. The hazard test matches the assets against the enum of kinds.
 * The room test builds each template in a bare world, adds its props to a tally for its biome and
 * checks the tallies at the end, so a new asset is covered without a change here.
 */
#include "combat/health.h"
#include "dungeon/instantiated_room.h"
#include "dungeon/props/chest.h"
#include "dungeon/props/destructible.h"
#include "dungeon/props/environment_hazard.h"
#include "dungeon/props/environment_hazard_so.h"
#include "dungeon/props/random_roamer.h"
#include "dungeon/room.h"
#include "dungeon/room_prefab.h"
#include "dungeon/room_template_so.h"
#include "dungeon/scenery/light_flicker.h"
#include "dungeon/scenery/stepping_sound_effect_changer.h"
#include "dungeon/scenery/transparency_detection.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Duskreach::Dungeon {
namespace {

// Returns the message itself, or an empty string if there is no error, so that a failed comparison
// prints what went wrong.
std::string FirstError(const Testing::LogCapture& log) {
    for (const auto& e : log.entries())
        if (e.level == Engine::LogLevel::Error) return e.message;
    return {};
}

// Every hazard kind has its asset, and it reads.
TEST(RoomPropsContentTest, EveryHazardKindHasAnAssetThatReads) {
    // Assets are reset at both ends, so the test neither relies on what was loaded before it nor
    // leaves anything behind.
    Engine::Assets::Reset();
    Testing::LogCapture log(Engine::LogLevel::Error);
    std::set<EnvironmentHazardType> kinds;
    for (const std::string& address : Engine::Assets::AddressesOfType("EnvironmentHazardSO")) {
        auto so = LoadEnvironmentHazard(address);
        ASSERT_NE(so, nullptr) << address;
        // The insert reports false if the kind is already in the set, which catches two assets of
        // one kind.
        EXPECT_TRUE(kinds.insert(so->hazardType).second) << "a second asset of one kind: " << address;
        EXPECT_TRUE(so->dealsDamage || so->grantsHeal || so->appliesElement || so->appliesStatChanges || so->appliesCondition) << address;
    }
    // The loop starts at 1, so the enum's value 0 needs no asset. The number of names gives the
    // upper limit, which requires the values to run on without gaps.
    for (int k = 1; k < static_cast<int>(std::size(Engine::EnumNames<EnvironmentHazardType>::names)); ++k)
        EXPECT_TRUE(kinds.contains(static_cast<EnvironmentHazardType>(k))) << Engine::EnumNames<EnvironmentHazardType>::names[k];
    EXPECT_EQ(FirstError(log), "");
    Engine::Assets::Reset();
}

// Every room template, placed as the builder places it, builds its props without an error; every
// biome's rooms hold hazards, breakables (one with a crystal), a chest, wildlife, flickering
// lights, a step area and see-through scenery.
TEST(RoomPropsContentTest, EveryBiomesRoomsAreDressed) {
    Engine::Assets::Reset();
    Testing::LogCapture log(Engine::LogLevel::Error);
    Engine::World world;
    struct Dressing {
        int hazards = 0, breakables = 0, crystals = 0, chests = 0, wildlife = 0, lights = 0, steps = 0, seeThrough = 0;
    };
    std::map<std::string, Dressing> byBiome;
    for (const std::string& address : Engine::Assets::AddressesOfType("RoomTemplateSO")) {
        auto t = Engine::Assets::Load(address).As<RoomTemplateSO>();
        ASSERT_NE(t, nullptr);
        auto prefab = Engine::Assets::Load(t->roomAddress).As<RoomPrefab>();
        ASSERT_NE(prefab, nullptr);
        SCOPED_TRACE(address);
        // The record lives for one pass of the loop and the placed room keeps a pointer to it, so
        // the room has to be destroyed before the pass ends.
        Room record;
        record.id = address;
        record.roomNodeType = t->roomNodeType;
        // Room bounds and template bounds are set equal, which places the room without any shift
        // from its template.
        record.lowerBounds = record.templateLowerBounds = t->lowerBounds;
        record.upperBounds = record.templateUpperBounds = t->upperBounds;
        record.doorwayList = t->doorwayList;
        Engine::Object& node = world.CreateObject(address);
        auto& placed = node.AddComponent<InstantiatedRoom>();
        placed.room = &record;
        placed.Initialise(*prefab);
        // The biome is the part of the address before the last slash, so "rooms/cave/hall" would
        // be tallied under "rooms/cave". Templates in the same folder share one tally.
        Dressing& d = byBiome[address.substr(0, address.rfind('/'))];
        d.hazards += static_cast<int>(node.GetComponentsInChildren<EnvironmentHazard>(true).size());
        for (const Destructible* prop : node.GetComponentsInChildren<Destructible>(true)) {
            ++d.breakables;
            d.crystals += prop->elementalCrystal ? 1 : 0;
            EXPECT_GT(prop->health->GetMaxHP(), 0);
        }
        d.chests += static_cast<int>(node.GetComponentsInChildren<Chest>(true).size());
        d.wildlife += static_cast<int>(node.GetComponentsInChildren<RandomRoamer>(true).size());
        d.lights += static_cast<int>(node.GetComponentsInChildren<LightFlicker>(true).size());
        d.steps += static_cast<int>(node.GetComponentsInChildren<SteppingSoundEffectChanger>(true).size());
        d.seeThrough += static_cast<int>(node.GetComponentsInChildren<TransparencyDetection>(true).size());
        // Errors are checked and then cleared for each template, so a failure is reported under
        // its own address and does not repeat for the rooms after it.
        EXPECT_EQ(FirstError(log), "");
        log.Clear();
        world.Destroy(node);
        // A step follows the destruction so that the world can finish the removal before the
        // record goes out of scope and the next room is built.
        world.Step(1.f / 60.f);
    }
    EXPECT_EQ(byBiome.size(), 8u);
    // The minimums apply to a biome as a whole: three rooms with 2, 0 and 3 hazards reach the
    // required 5 together, and a single room may lack any of these props.
    for (const auto& [biome, d] : byBiome) {
        SCOPED_TRACE(biome);
        EXPECT_GE(d.hazards, 5);
        EXPECT_GE(d.breakables, 5);
        EXPECT_GE(d.crystals, 1);
        EXPECT_GE(d.chests, 1);
        EXPECT_GE(d.wildlife, 1);
        EXPECT_GE(d.lights, 1);
        EXPECT_GE(d.steps, 1);
        EXPECT_GE(d.seeThrough, 1);
    }
    Engine::Assets::Reset();
}

}  // namespace
}  // namespace Duskreach::Dungeon
