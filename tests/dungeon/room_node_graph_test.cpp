/*
 * Reads room node graphs from JSON and checks the lookups, then the rule that a graph must be a
 * tree. A graph that breaks the rule is still returned, but IsTree is false and the reason is
 * logged. The last test follows that result one level up, where a floor drops such a graph from
 * its list and logs its address.
 */
#include "dungeon/room_node_graph.h"

#include "dungeon/dungeon_level_so.h"
#include "engine/assets/assets.h"
#include "support/dungeon_kit.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Dungeon {
namespace {

TEST(RoomNodeGraphTest, LookupsByKindByIdAndChildren) {
    const RoomNodeTypeListSO kinds = RoomNodeTypeListSO::Read(Testing::RoomNodeTypesJson());
    ASSERT_NE(kinds.Entrance(), nullptr);
    EXPECT_EQ(kinds.CorridorNS()->roomNodeTypeName, "CorridorNS");
    EXPECT_EQ(kinds.CorridorEW()->roomNodeTypeName, "CorridorEW");
    // Each entry is an id, a kind and the child ids. "Missing" is listed as a child but has no
    // entry of its own.
    Engine::Json data = Testing::GraphJson({{"A", "Room", {"B", "Missing"}}, {"B", "Room", {}}});
    // A second node with the id B, of another kind, so the lookup by id has two candidates.
    data["roomNodeList"].push_back({{"id", "B"}, {"roomNodeType", "BossRoom"}});
    auto graph = RoomNodeGraphSO::Read(data, kinds, "Test");

    EXPECT_EQ(graph->GetRoomNode(kinds.Entrance()), nullptr) << "no entrance in this graph";
    EXPECT_EQ(graph->GetRoomNode(kinds.Find("Room"))->id, "A") << "the first of its kind";
    EXPECT_EQ(graph->GetRoomNode(std::string("B"))->roomNodeType, kinds.Find("BossRoom")) << "the later id wins";
    const auto children = graph->GetChildRoomNodes(*graph->GetRoomNode(std::string("A")));
    // The children keep their listed order, and an unknown id leaves a null in its place, so a
    // caller has to check each one.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->id, "B");
    EXPECT_EQ(children[1], nullptr) << "an id that names no node";
}

// The layout walks a graph as a tree: a node under two parents was laid out twice, and a cycle
// kept the floor loading for good.
TEST(RoomNodeGraphTest, OnlyATreeIsAcceptedAndTheFaultIsLogged) {
    const RoomNodeTypeListSO kinds = RoomNodeTypeListSO::Read(Testing::RoomNodeTypesJson());
    using Nodes = std::vector<std::tuple<std::string, std::string, std::vector<std::string>>>;
    struct Case {
        const char* what;
        Nodes nodes;
        const char* error;  // none for a tree
    };
    // Counting parents is not enough: in the cycle beside the tree, A and B are each listed as a
    // child just once, yet lead back to themselves. In the cycle reached from the entrance, A is
    // listed by both E and B, so it is reported as a repeated child instead.
    const Case cases[] = {
        {"tree", {{"E", "Entrance", {"A", "B"}}, {"A", "Room", {"C"}}, {"B", "Room", {}}, {"C", "BossRoom", {}}}, nullptr},
        {"two parents", {{"E", "Entrance", {"A", "B"}}, {"A", "Room", {"C"}}, {"B", "Room", {"C"}}, {"C", "BossRoom", {}}},
         "node C is listed as a child more than once"},
        {"cycle back to the entrance", {{"E", "Entrance", {"A"}}, {"A", "Room", {"B"}}, {"B", "Room", {"E"}}}, "lead back to it"},
        {"cycle beside the tree", {{"E", "Entrance", {}}, {"A", "Room", {"B"}}, {"B", "Room", {"A"}}}, "lead back to it"},
        {"own child", {{"E", "Entrance", {}}, {"A", "Room", {"A"}}}, "lead back to it"},
        {"cycle reached from the entrance", {{"E", "Entrance", {"A"}}, {"A", "Room", {"B"}}, {"B", "Room", {"A"}}},
         "is listed as a child more than once"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, opened before the read, so a message from an earlier case
        // cannot satisfy this one.
        Testing::LogCapture log;
        auto graph = RoomNodeGraphSO::Read(Testing::GraphJson(c.nodes), kinds, "Test");
        EXPECT_EQ(graph->IsTree(), c.error == nullptr) << c.what;
        if (c.error) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error)) << c.what;
        }
    }
}

TEST(RoomNodeGraphTest, AFloorLeavesOutAGraphThatIsNoTree) {
    Testing::LogCapture log;
    Testing::RegisterTestDungeon();
    Engine::Asset cycle;
    cycle.type = "RoomNodeGraphSO";
    // The floor finds the graph by this address, so it has to match the entry in roomNodeGraphList
    // below.
    cycle.address = "Test/Graphs/Cycle";
    cycle.data = Testing::GraphJson({{"E", "Entrance", {"A"}}, {"A", "Room", {"B"}}, {"B", "Room", {"A"}}});
    Engine::Assets::Register(std::move(cycle));
    DungeonLevelSO level;
    Engine::FromJson(Engine::Json{{"levelName", "Looped"}, {"roomNodeGraphList", {"Test/Graphs/Cycle"}}}, level);
    // The looped graph was the only one listed, so leaving it out empties the list.
    EXPECT_TRUE(level.roomNodeGraphList.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Floor Looped: the room node graph Test/Graphs/Cycle could not be read."));
    Engine::Assets::Reset();
}

}  // namespace
}  // namespace Duskreach::Dungeon
