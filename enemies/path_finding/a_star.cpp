#include "enemies/path_finding/a_star.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstdlib>

namespace Duskreach::Enemies::PathFinding {

int AStar::GetDistance(int ax, int ay, int bx, int by) {
    const int dx = std::abs(ax - bx);
    const int dy = std::abs(ay - by);
    return 14 * std::min(dx, dy) + 10 * std::abs(dx - dy);
}

AStar::Node& AStar::Touch(int index) {
    Node& n = nodes_[static_cast<std::size_t>(index)];
    if (n.stamp != stamp_) n = Node{.stamp = stamp_};
    return n;
}

int AStar::Compare(int a, int b) const {
    const Node& na = nodes_[static_cast<std::size_t>(a)];
    const Node& nb = nodes_[static_cast<std::size_t>(b)];
    const int fa = na.gCost + na.hCost, fb = nb.gCost + nb.hCost;
    int c = (fa > fb) - (fa < fb);
    if (c == 0) c = (na.hCost > nb.hCost) - (na.hCost < nb.hCost);
    return -c;
}

bool AStar::ComesFirst(int a, int b) const { return Compare(a, b) > 0; }

void AStar::Swap(int a, int b) {
    Node& na = nodes_[static_cast<std::size_t>(a)];
    Node& nb = nodes_[static_cast<std::size_t>(b)];
    heap_[static_cast<std::size_t>(na.heapIndex)] = b;
    heap_[static_cast<std::size_t>(nb.heapIndex)] = a;
    std::swap(na.heapIndex, nb.heapIndex);
}

void AStar::SortUp(int index) {
    for (;;) {
        const int parent = heap_[static_cast<std::size_t>((nodes_[static_cast<std::size_t>(index)].heapIndex - 1) / 2)];
        if (!ComesFirst(index, parent)) return;
        Swap(index, parent);
    }
}

void AStar::SortDown(int index) {
    for (;;) {
        const int slot = nodes_[static_cast<std::size_t>(index)].heapIndex;
        const int left = 2 * slot + 1, right = left + 1;
        if (left >= count_) return;
        int candidate = left;
        if (right < count_ && Compare(heap_[static_cast<std::size_t>(left)], heap_[static_cast<std::size_t>(right)]) < 0)
            candidate = right;
        const int other = heap_[static_cast<std::size_t>(candidate)];
        if (Compare(index, other) >= 0) return;
        Swap(index, other);
    }
}

void AStar::Add(int index) {
    Node& n = nodes_[static_cast<std::size_t>(index)];
    n.heapIndex = count_;
    n.open = 1;
    heap_[static_cast<std::size_t>(count_)] = index;
    SortUp(index);
    ++count_;
}

int AStar::RemoveFirst() {
    const int first = heap_[0];
    --count_;
    const int last = heap_[static_cast<std::size_t>(count_)];
    heap_[0] = last;
    nodes_[static_cast<std::size_t>(last)].heapIndex = 0;
    SortDown(last);
    nodes_[static_cast<std::size_t>(first)].open = 0;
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
    if (nodes_.size() < cells) {
        nodes_.resize(cells);
        heap_.resize(cells);
    }
    if (++stamp_ == 0) {  // the stamp wrapped: forget every node once
        for (Node& n : nodes_) n.stamp = 0;
        stamp_ = 1;
    }
    count_ = 0;

    const int* penalty = grid.movementPenalty.data();
    const int startIndex = sx * height + sy;
    const int targetIndex = gx * height + gy;
    Touch(startIndex);
    Add(startIndex);
    bool found = false;
    while (count_ > 0) {
        const int current = RemoveFirst();
        if (current == targetIndex) {
            found = true;
            break;
        }
        Node& cur = nodes_[static_cast<std::size_t>(current)];
        cur.closed = 1;
        const int cx = current / height, cy = current % height;
        const int g = cur.gCost;
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx;
            if (nx < 0 || nx >= width) continue;
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                const int ny = cy + dy;
                if (ny < 0 || ny >= height) continue;
                const int index = nx * height + ny;
                const int cellPenalty = penalty[index];
                if (cellPenalty == 0) continue;
                Node& n = Touch(index);
                if (n.closed) continue;
                const int newCost = g + ((dx != 0 && dy != 0) ? 14 : 10) + cellPenalty;
                if (newCost < n.gCost || !n.open) {
                    n.gCost = newCost;
                    n.hCost = GetDistance(nx, ny, gx, gy);
                    n.parent = current;
                    if (!n.open)
                        Add(index);
                    else
                        SortUp(index);
                }
            }
        }
    }
    if (!found) return false;
    for (int at = targetIndex; at >= 0; at = nodes_[static_cast<std::size_t>(at)].parent) {
        path.push_back(grid.CellCentre({grid.lowerBounds.x + at / height, grid.lowerBounds.y + at % height, 0}));
        if (at == startIndex) break;
    }
    return true;
}

}  // namespace Duskreach::Enemies::PathFinding
