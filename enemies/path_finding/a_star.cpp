#include "enemies/path_finding/a_star.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstdlib>

namespace Duskreach::Enemies::PathFinding {

namespace {
inline std::uint64_t Key(int g, int h) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(g + h)) << 32) | static_cast<std::uint32_t>(h);
}
}  // namespace

int AStar::GetDistance(int ax, int ay, int bx, int by) {
    const int dx = std::abs(ax - bx);
    const int dy = std::abs(ay - by);
    return 14 * std::min(dx, dy) + 10 * std::abs(dx - dy);
}

// The heap moves exactly as a heap of nodes compared by (total, estimate) does: a child rises
// only past a parent that comes strictly later, and sinks only below a child that comes
// strictly first, the right child taken only when it comes strictly before the left.
void AStar::SortUp(int slot) {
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
        const int right = left + 1;
        if (right < count_ && heap_[static_cast<std::size_t>(right)].key < heap_[static_cast<std::size_t>(left)].key) child = right;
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
    state_[static_cast<std::size_t>(node)] = kOpen;
    SortUp(count_++);
}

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
    if (stamp_.size() < cells) {
        g_.resize(cells);
        h_.resize(cells);
        parent_.resize(cells);
        heapIndex_.resize(cells);
        stamp_.resize(cells, 0);
        state_.resize(cells);
        heap_.resize(cells);
    }
    if (++search_ == 0) {  // the stamp wrapped: forget every node once
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        search_ = 1;
    }
    count_ = 0;

    const int* penalty = grid.movementPenalty.data();
    int* g = g_.data();
    int* h = h_.data();
    int* parent = parent_.data();
    std::uint32_t* stamp = stamp_.data();
    std::uint8_t* state = state_.data();
    const std::uint32_t now = search_;

    const int startIndex = sx * height + sy;
    const int targetIndex = gx * height + gy;
    stamp[startIndex] = now;
    g[startIndex] = 0;
    h[startIndex] = 0;
    parent[startIndex] = -1;
    Add(startIndex, Key(0, 0));
    bool found = false;
    while (count_ > 0) {
        const int current = RemoveFirst();
        if (current == targetIndex) {
            found = true;
            break;
        }
        state[current] = kClosed;
        const int cx = current / height, cy = current - cx * height;
        const int gc = g[current];
        const int x0 = cx > 0 ? -1 : 0, x1 = cx < width - 1 ? 1 : 0;
        const int y0 = cy > 0 ? -1 : 0, y1 = cy < height - 1 ? 1 : 0;
        for (int dx = x0; dx <= x1; ++dx) {
            const int nx = cx + dx;
            const int column = nx * height;
            const int ax = std::abs(nx - gx);
            for (int dy = y0; dy <= y1; ++dy) {
                if ((dx | dy) == 0) continue;
                const int index = column + cy + dy;
                const int cellPenalty = penalty[index];
                if (cellPenalty == 0) continue;
                if (stamp[index] != now) {
                    stamp[index] = now;
                    state[index] = kFresh;
                } else if (state[index] == kClosed) {
                    continue;
                }
                const int newCost = gc + ((dx != 0 && dy != 0) ? 14 : 10) + cellPenalty;
                const bool open = state[index] == kOpen;
                if (open && newCost >= g[index]) continue;
                const int ay = std::abs(cy + dy - gy);
                const int estimate = 14 * std::min(ax, ay) + 10 * std::abs(ax - ay);
                g[index] = newCost;
                h[index] = estimate;
                parent[index] = current;
                if (open)
                    Raise(index, Key(newCost, estimate));
                else
                    Add(index, Key(newCost, estimate));
            }
        }
    }
    if (!found) return false;
    for (int at = targetIndex;; at = parent[at]) {
        path.push_back(grid.CellCentre({grid.lowerBounds.x + at / height, grid.lowerBounds.y + at % height, 0}));
        if (at == startIndex) break;
    }
    return true;
}

}  // namespace Duskreach::Enemies::PathFinding
