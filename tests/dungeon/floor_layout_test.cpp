/*
 * Places room graphs with FloorLayout and inspects the floor it leaves in its rooms map. The
 * fixture registers a test dungeon, fetches the shared list of room kinds and hands the first
 * biome's templates to the layout. Each test writes a graph as id, kind and child ids, has it read
 * against those kinds and calls TryPlace, which may fail and be called again. Kinds, bounds and
 * doorway flags are then read back from the layout, so they describe the latest attempt.
 */
#include "dungeon/floor_layout.h"

#include "dungeon/room_node_type_list.h"
#include "engine/assets/assets.h"
#include "engine/core/random.h"
#include "dungeon/room_placement.h"
#include "support/dungeon_kit.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Dungeon {
namespace {

class FloorLayoutTest : public ::testing::Test {
protected:
    // The order matters: the registry is emptied before the dungeon is registered, and kinds must
    // be filled before Use passes its pointer on.
    void SetUp() override {
        Engine::Assets::Reset();
        Testing::RegisterTestDungeon();
        kinds = RoomNodeTypeListSO::Shared();
        Use(Testing::TestTemplateLibrary().roomTemplatesByBiome.front().biomeRoomTemplateList);
    }
    void TearDown() override { Engine::Assets::Reset(); }
    // The layout gets a bare pointer to the kinds, so the shared pointer in the fixture has to
    // keep the list alive. It is declared before layout and is therefore destroyed after it.
    void Use(std::vector<std::shared_ptr<const RoomTemplateSO>> templates) { layout.SetTemplates(std::move(templates), kinds.get()); }
    static std::shared_ptr<const RoomTemplateSO> Template(const std::string& address, Engine::Json data) {
        Engine::Asset asset;
        asset.type = "RoomTemplateSO";
        asset.address = address;
        asset.data = std::move(data);
        Engine::Assets::Register(asset);
        return Engine::Assets::Load(address).As<RoomTemplateSO>();
    }
    std::shared_ptr<RoomNodeGraphSO> Graph(const Engine::Json& data) { return RoomNodeGraphSO::Read(data, *kinds); }
    // The pairs follow the iteration order of rooms, so comparing two results compares that order
    // as well as the cells.
    std::vector<std::pair<CellXY, CellXY>> Bounds() const {
        std::vector<std::pair<CellXY, CellXY>> out;
        for (const auto& [id, room] : layout.rooms) out.emplace_back(room->lowerBounds, room->upperBounds);
        return out;
    }

    std::shared_ptr<const RoomNodeTypeListSO> kinds;
    FloorLayout layout;
};

TEST_F(FloorLayoutTest, ACorridorTakesTheKindOfItsParentDoorwaysAxis) {
    const auto graph = Graph(Testing::GraphJson({{"E", "Entrance", {"C"}}, {"C", "Corridor", {}}}));
    // The entrance gets a single doorway, on the side named by the letter, which leaves the
    // corridor no other axis to follow.
    for (const auto& [sides, expected] : {std::pair{"E", "CorridorEW"}, std::pair{"W", "CorridorEW"},
                                          std::pair{"S", "CorridorNS"}, std::pair{"N", "CorridorNS"}}) {
        // The side letter is part of the address, so the four passes register four separate
        // assets.
        auto entrance = Template(std::string("Test/Only") + sides, Testing::RoomTemplateJson("Test/Only", "Entrance", 12, 10, sides));
        std::vector<std::shared_ptr<const RoomTemplateSO>> templates{entrance};
        const RoomTemplateByBiomeList library = Testing::TestTemplateLibrary();
        // Only corridors are taken from the library, which leaves the template made above as the
        // one entrance to choose.
        for (const auto& t : library.roomTemplatesByBiome.front().biomeRoomTemplateList)
            if (t->roomNodeType->IsPlacedCorridor()) templates.push_back(t);
        Use(templates);
        ASSERT_TRUE(layout.TryPlace(*graph, 1)) << sides;
        EXPECT_EQ(layout.rooms.Get("C")->roomNodeType->roomNodeTypeName, expected) << sides;
        EXPECT_EQ(layout.rooms.Get("E")->lowerBounds, (CellXY{0, 0})) << "the entrance keeps its template cells";
    }
}

TEST_F(FloorLayoutTest, RoomsJoinDoorwayToDoorwayWithoutOverlapAndOneSeedGivesOneFloor) {
    const auto graph = Graph(Testing::GraphJson({{"E", "Entrance", {"C1", "C2"}},
                                                 {"C1", "Corridor", {"R1"}},
                                                 {"C2", "Corridor", {"R2"}},
                                                 {"R1", "Room", {"C3", "K"}},
                                                 {"R2", "Room", {}},
                                                 {"C3", "Corridor", {"B"}},
                                                 {"K", "ChestRoom", {}},
                                                 {"B", "BossRoom", {}}}));
    // Seeds both generators once, then retries up to 1000 times. The attempts share one random
    // stream, so a failed one moves it on and the next can turn out differently, while the whole
    // series still repeats for a given seed.
    auto build = [&](std::uint32_t seed) {
        Engine::Random::InitState(seed);
        Engine::SharedRandom::Seed(seed);
        for (int attempt = 0; attempt < 1000; ++attempt)
            if (layout.TryPlace(*graph, 1)) return true;
        return false;
    };
    ASSERT_TRUE(build(11));
    const auto first = Bounds();
    // One room for each of the eight nodes in the graph.
    ASSERT_EQ(first.size(), 8u);
    // Starting b at a + 1 compares each pair once and no room with itself: 28 pairs for eight
    // rooms.
    for (std::size_t a = 0; a < first.size(); ++a)
        for (std::size_t b = a + 1; b < first.size(); ++b)
            EXPECT_FALSE(BoundsIntersect(first[a].first, first[a].second, first[b].first, first[b].second));
    for (const auto& [id, room] : layout.rooms) {
        // The entrance has no parent to be joined to.
        if (room->parentRoomID.empty()) continue;
        const Room* parent = layout.rooms.Get(room->parentRoomID);
        bool joined = false;
        for (const Doorway& d : room->doorwayList)
            for (const Doorway& p : parent->doorwayList) {
                if (!d.isConnected || !p.isConnected) continue;
                const CellXY a = room->TemplateToFloor(d.position), b = parent->TemplateToFloor(p.position);
                // Two doorways meet when their floor cells are direct neighbours and they face
                // each other: (5, 3) and (6, 3) give 1 + 0 = 1, while a diagonal step gives 2. One
                // such pair is enough for the room.
                joined |= std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1 && d.orientation == Opposite(p.orientation);
            }
        EXPECT_TRUE(joined) << id << " to " << room->parentRoomID;
    }
    ASSERT_TRUE(build(11));
    EXPECT_EQ(Bounds(), first) << "the same seed, the same floor";
    bool differs = false;
    // Stops at the first seed from 12 to 19 whose floor differs. A seed that never yields a floor
    // does not count as a difference.
    for (std::uint32_t seed = 12; seed < 20 && !differs; ++seed) differs = build(seed) && Bounds() != first;
    EXPECT_TRUE(differs) << "other seeds give other floors";
}

TEST_F(FloorLayoutTest, AGraphWithoutAnEntranceFails) {
    Testing::LogCapture log;
    EXPECT_FALSE(layout.TryPlace(*Graph(Testing::GraphJson({{"R", "Room", {}}})), 1));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No Entrance node."));
}

TEST_F(FloorLayoutTest, AParentWithEveryDoorwayTriedFailsTheAttempt) {
    // Five rooms round an entrance with four doorways: one cannot be placed.
    const auto graph = Graph(Testing::GraphJson({{"E", "Entrance", {"A", "B", "C", "D", "F"}},
                                                 {"A", "Room", {}}, {"B", "Room", {}}, {"C", "Room", {}},
                                                 {"D", "Room", {}}, {"F", "Room", {}}}));
    EXPECT_FALSE(layout.TryPlace(*graph, 1));
    // The entrance can still be read after the failed attempt, which shows that it has no doorway
    // left to offer.
    for (const Doorway& d : layout.rooms.Get("E")->doorwayList) EXPECT_TRUE(d.isUnavailable);
}

}  // namespace
}  // namespace Duskreach::Dungeon
