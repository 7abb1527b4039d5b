/*
 * Finds a path between two cells of a room's grid with A*: the open cell with the lowest total is
 * taken from a binary heap and closed, and its neighbours are added or made cheaper, until the
 * goal is taken. The node arrays are kept between searches and only grow; stamps in mark_ tell
 * this search's open and closed nodes from earlier ones. heapIndex_ must follow every move in the
 * heap, since it is how an open node is found again.
 */
#include "enemies/path_finding/a_star.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstdlib>

namespace Duskreach::Enemies::PathFinding {

namespace {
// Packs total and estimate into one number, so a single compare orders by total first and then by
// the smaller estimate: g 24 and h 30 give 54 in the high half and 30 in the low. Neither value
// may be negative.
inline std::uint64_t Key(int g, int h) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(g + h)) << 32) | static_cast<std::uint32_t>(h);
}
}  // namespace

// Diagonal steps cost 14 and straight ones 10: a gap of 5 by 2 is two diagonals and three
// straights, 58.
int AStar::GetDistance(int ax, int ay, int bx, int by) {
    const int dx = std::abs(ax - bx);
    const int dy = std::abs(ay - by);
    return 14 * std::min(dx, dy) + 10 * std::abs(dx - dy);
}

// The heap moves exactly as a heap of nodes compared by (total, estimate) does: a child rises
// only past a parent that comes strictly later, and sinks only below a child that comes
// strictly first, the right child taken only when it comes strictly before the left.
void AStar::SortUp(int slot) {
    // The moving entry is held aside while parents shift down into the gap, so it is written once,
    // at its final slot.
    HeapEntry item = heap_[static_cast<std::size_t>(slot)];
    while (slot > 0) {
        const int parent = (slot - 1) / 2;
        const HeapEntry& p = heap_[static_cast<std::size_t>(parent)];
        if (!(item.key < p.key)) break;
        heap_[static_cast<std::size_t>(slot)] = p;
        heapIndex_[static_cast<std::size_t>(p.node)] = slot;
        slot = parent;
    }
    heap_[static_cast<std::size_t>(slot)] = item;
    heapIndex_[static_cast<std::size_t>(item.node)] = slot;
}

void AStar::SortDown(int slot) {
    HeapEntry item = heap_[static_cast<std::size_t>(slot)];
    for (;;) {
        const int left = 2 * slot + 1;
        if (left >= count_) break;
        int child = left;
        const int right = left + 1;  // at worst the end mark, which never comes first
        if (heap_[static_cast<std::size_t>(right)].key < heap_[static_cast<std::size_t>(left)].key) child = right;
        const HeapEntry& c = heap_[static_cast<std::size_t>(child)];
        if (!(c.key < item.key)) break;
        heap_[static_cast<std::size_t>(slot)] = c;
        heapIndex_[static_cast<std::size_t>(c.node)] = slot;
        slot = child;
    }
    heap_[static_cast<std::size_t>(slot)] = item;
    heapIndex_[static_cast<std::size_t>(item.node)] = slot;
}

void AStar::Add(int node, std::uint64_t key) {
    heap_[static_cast<std::size_t>(count_)] = {key, node};
    mark_[static_cast<std::size_t>(node)] = search_ * 4 + kOpen;
    // The end mark moves one slot on before the entry rises, so it always follows the last entry;
    // this is why heap_ has one slot more than there are cells.
    heap_[static_cast<std::size_t>(count_ + 1)] = kEndMark;
    SortUp(count_++);
}

// Works only for a key that got smaller, as it never sinks the entry; the node must be open, or
// its heapIndex_ is stale.
void AStar::Raise(int node, std::uint64_t key) {
    const int slot = heapIndex_[static_cast<std::size_t>(node)];
    heap_[static_cast<std::size_t>(slot)].key = key;
    SortUp(slot);
}

int AStar::RemoveFirst() {
    const int first = heap_[0].node;
    --count_;
    if (count_ > 0) {
        heap_[0] = heap_[static_cast<std::size_t>(count_)];
        heap_[static_cast<std::size_t>(count_)] = kEndMark;
        SortDown(0);
    }
    return first;
}

bool AStar::BuildPath(const RoomPathGrid& grid, Cell start, Cell goal, std::vector<Engine::Vec3>& path) {
    path.clear();
    const int width = grid.width(), height = grid.height();
    const int sx = start.x - grid.lowerBounds.x, sy = start.y - grid.lowerBounds.y;
    const int gx = goal.x - grid.lowerBounds.x, gy = goal.y - grid.lowerBounds.y;
    for (auto [x, y] : {std::pair{sx, sy}, std::pair{gx, gy}})
        if (x < 0 || y < 0 || x >= width || y >= height) {
            Engine::Log::Warning("Requested grid node is out of range: {},{}", x, y);
            return false;
        }

    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (mark_.size() < cells) {
        g_.resize(cells);
        parent_.resize(cells);
        heapIndex_.resize(cells);
        mark_.resize(cells, 0);
        heap_.resize(cells + 1);
    }
    if (++search_ > kLastSearch) {  // the marks ran out: forget every node once
        std::fill(mark_.begin(), mark_.end(), 0u);
        search_ = 1;
    }
    count_ = 0;

    const int* penalty = grid.movementPenalty.data();
    int* g = g_.data();
    int* parent = parent_.data();
    std::uint32_t* mark = mark_.data();
    // Marks of earlier searches match neither value, so their nodes count as unvisited without any
    // clearing.
    const std::uint32_t openMark = search_ * 4 + kOpen, closedMark = search_ * 4 + kClosed;

    // Cells are numbered column by column, as movementPenalty must be: with height 20, cell 3,4 is
    // 64, and 64 / 20 gives back 3, the remainder 4.
    const int startIndex = sx * height + sy;
    const int targetIndex = gx * height + gy;
    g[startIndex] = 0;
    parent[startIndex] = -1;
    Add(startIndex, Key(0, 0));
    bool found = false;
    while (count_ > 0) {
        const int current = RemoveFirst();
        if (current == targetIndex) {
            found = true;
            break;
        }
        mark[current] = closedMark;
        const int cx = current / height, cy = current - cx * height;
        const int gc = g[current];
        auto visit = [&](int index, int step, int dx, int dy) __attribute__((always_inline)) {
            const int cellPenalty = penalty[index];
            // A zero penalty means the cell cannot be entered; otherwise the penalty adds to the
            // step, so a straight step into a cell of 1 costs 11.
            if (cellPenalty == 0) return;
            const std::uint32_t m = mark[index];
            if (m == closedMark) return;
            const int newCost = gc + step + cellPenalty;
            const bool open = m == openMark;
            // On a tie the earlier parent stays.
            if (open && newCost >= g[index]) return;
            const int ax = std::abs(cx + dx - gx), ay = std::abs(cy + dy - gy);
            const int estimate = 14 * std::min(ax, ay) + 10 * std::abs(ax - ay);
            g[index] = newCost;
            parent[index] = current;
            if (open)
                Raise(index, Key(newCost, estimate));
            else
                Add(index, Key(newCost, estimate));
        };
        if (cx > 0 && cx < width - 1 && cy > 0 && cy < height - 1) {
            // Inside the border, as most cells are: the eight neighbours in the loop's order, unrolled.
            const int left = current - height, right = current + height;
            visit(left - 1, 14, -1, -1);
            visit(left, 10, -1, 0);
            visit(left + 1, 14, -1, 1);
            visit(current - 1, 10, 0, -1);
            visit(current + 1, 10, 0, 1);
            visit(right - 1, 14, 1, -1);
            visit(right, 10, 1, 0);
            visit(right + 1, 14, 1, 1);
            continue;
        }
        // On the border the offsets are clamped to the grid; a plain index step there could land
        // in the next column.
        const int x0 = cx > 0 ? -1 : 0, x1 = cx < width - 1 ? 1 : 0;
        const int y0 = cy > 0 ? -1 : 0, y1 = cy < height - 1 ? 1 : 0;
        for (int dx = x0; dx <= x1; ++dx) {
            const int column = (cx + dx) * height;
            for (int dy = y0; dy <= y1; ++dy) {
                if ((dx | dy) == 0) continue;
                visit(column + cy + dy, (dx != 0 && dy != 0) ? 14 : 10, dx, dy);
            }
        }
    }
    if (!found) return false;
    // Parents lead back from the goal, so the path is listed goal first and start last; when both
    // are the same cell it holds just that one.
    for (int at = targetIndex;; at = parent[at]) {
        path.push_back(grid.CellCentre({grid.lowerBounds.x + at / height, grid.lowerBounds.y + at % height, 0}));
        if (at == startIndex) break;
    }
    return true;
}

}  // namespace Duskreach::Enemies::PathFinding
