#pragma once
// The enemies' grid search: A* over a room's cells with octile step costs (10 straight, 14
// diagonal) plus the penalty of the entered cell; the estimate is the octile distance alone.
// Diagonal steps may cut between two blocked corner cells. Among open cells of equal total the
// one nearer the goal goes first, and neighbours are visited x offset outer, y offset inner.
//
// One search object keeps its node array and open heap between searches and only grows them
// for a larger grid, so a search of a known grid allocates nothing; nodes are reset lazily by a
// search stamp instead of being cleared.
#include "enemies/path_finding/room_path_grid.h"

#include <cstdint>
#include <vector>

namespace Duskreach::Enemies::PathFinding {

class AStar {
public:
    // The path from start to goal as the centres of its cells, the start cell's centre last, so
    // that popping from the back walks the path; start == goal gives one point. False, with
    // the path emptied, when the goal cannot be reached or a cell lies outside the grid (logged).
    bool BuildPath(const RoomPathGrid& grid, Cell start, Cell goal, std::vector<Engine::Vec3>& path);

    static int GetDistance(int ax, int ay, int bx, int by);

private:
    struct Node {
        int gCost = 0;
        int hCost = 0;
        int parent = -1;
        int heapIndex = 0;
        std::uint32_t stamp = 0;  // the search that last touched it
        std::uint8_t open = 0;
        std::uint8_t closed = 0;
    };

    Node& Touch(int index);
    bool ComesFirst(int a, int b) const;  // CompareTo > 0
    int Compare(int a, int b) const;
    void Add(int index);
    int RemoveFirst();
    void SortUp(int index);
    void SortDown(int index);
    void Swap(int a, int b);

    std::vector<Node> nodes_;
    std::vector<int> heap_;
    int count_ = 0;
    std::uint32_t stamp_ = 0;
};

}  // namespace Duskreach::Enemies::PathFinding
