#pragma once
// The enemies' grid search: A* over a room's cells with octile step costs (10 straight, 14
// diagonal) plus the penalty of the entered cell; the estimate is the octile distance alone.
// Diagonal steps may cut between two blocked corner cells. Among open cells of equal total the
// one nearer the goal goes first, and neighbours are visited x offset outer, y offset inner.
//
// One search object keeps its node arrays and open heap between searches and only grows them
// for a larger grid, so a search of a known grid allocates nothing; nodes are reset lazily by a
// search mark instead of being cleared. The heap holds each open cell's (total, estimate) as
// one packed key beside its index, so sifting compares without touching the node arrays.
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
    struct HeapEntry {
        std::uint64_t key;  // total << 32 | estimate: the lower comes first
        int node;
    };
    // A node's mark is its search number times four plus its state in that search; a mark of
    // an earlier search reads as fresh, so one load tells all.
    enum : std::uint32_t { kOpen = 1, kClosed = 2 };
    static constexpr std::uint32_t kLastSearch = 0x3fffffffu;
    // Kept just past the last open entry, so that sinking needs no check for a lone left child.
    static constexpr HeapEntry kEndMark{~std::uint64_t{0}, -1};

    void Add(int node, std::uint64_t key);
    void Raise(int node, std::uint64_t key);
    int RemoveFirst();
    void SortUp(int slot);
    void SortDown(int slot);

    std::vector<int> g_;
    std::vector<int> parent_;
    std::vector<int> heapIndex_;
    std::vector<std::uint32_t> mark_;
    std::vector<HeapEntry> heap_;
    int count_ = 0;
    std::uint32_t search_ = 0;
};

}  // namespace Duskreach::Enemies::PathFinding
