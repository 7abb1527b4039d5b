#include "dungeon/room_node_graph.h"

#include "support/dungeon_kit.h"

#include <gtest/gtest.h>

namespace Duskreach::Dungeon {
namespace {

TEST(RoomNodeGraphTest, LookupsByKindByIdAndChildren) {
    const RoomNodeTypeListSO kinds = RoomNodeTypeListSO::Read(Testing::RoomNodeTypesJson());
    ASSERT_NE(kinds.Entrance(), nullptr);
    EXPECT_EQ(kinds.CorridorNS()->roomNodeTypeName, "CorridorNS");
    EXPECT_EQ(kinds.CorridorEW()->roomNodeTypeName, "CorridorEW");
    Engine::Json data = Testing::GraphJson({{"A", "Room", {"B", "Missing"}}, {"B", "Room", {}}});
    data["roomNodeList"].push_back({{"id", "B"}, {"roomNodeType", "BossRoom"}});
    auto graph = RoomNodeGraphSO::Read(data, kinds, "Test");

    EXPECT_EQ(graph->GetRoomNode(kinds.Entrance()), nullptr) << "no entrance in this graph";
    EXPECT_EQ(graph->GetRoomNode(kinds.Find("Room"))->id, "A") << "the first of its kind";
    EXPECT_EQ(graph->GetRoomNode(std::string("B"))->roomNodeType, kinds.Find("BossRoom")) << "the later id wins";
    const auto children = graph->GetChildRoomNodes(*graph->GetRoomNode(std::string("A")));
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->id, "B");
    EXPECT_EQ(children[1], nullptr) << "an id that names no node";
}

}  // namespace
}  // namespace Duskreach::Dungeon
