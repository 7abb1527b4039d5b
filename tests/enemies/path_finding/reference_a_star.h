/*
 * BuildPath searches a room's grid with A*, stepping to the eight neighbours of a cell, in
 * coordinates counted from the room's lower bounds. GridNodes owns the nodes for the length of the
 * call; the heap, the closed set and the parent links hold bare pointers into it. The heap orders
 * nodes by the costs they hold at that moment, so costs are set before a node is added or moved
 * up.
 */
#pragma once
// The grid search written plainly, one allocation per node, a fresh heap and a hash set per
// call, as the oracle the fast search must agree with. Header only: the benchmark measures it
// beside the fast one.
#include "enemies/path_finding/room_path_grid.h"
#include "engine/core/log.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace Duskreach::Testing::ReferenceAStar {

struct Node {
    int x = 0, y = 0;
    int gCost = 0, hCost = 0;
    Node* parentNode = nullptr;
    int heapIndex = 0;
    int FCost() const { return gCost + hCost; }
    // Works as a priority: positive when this node should leave the heap first. Lower F wins, then
    // lower hCost, so F 34 against F 40 gives 1.
    int CompareTo(const Node& other) const {
        int c = (FCost() > other.FCost()) - (FCost() < other.FCost());
        if (c == 0) c = (hCost > other.hCost) - (hCost < other.hCost);
        return -c;
    }
};

struct GridNodes {
    int width, height;
    std::vector<std::vector<std::unique_ptr<Node>>> gridNode;
    GridNodes(int w, int h) : width(w), height(h) {
        gridNode.resize(static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                auto n = std::make_unique<Node>();
                n->x = x;
                n->y = y;
                gridNode[static_cast<std::size_t>(x)].push_back(std::move(n));
            }
    }
    Node* GetGridNode(int x, int y) {
        if (x < width && y < height && x >= 0 && y >= 0) return gridNode[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].get();
        Engine::Log::Warning("Requested grid node is out of range: {},{}", x, y);
        return nullptr;
    }
};

struct BinaryHeap {
    std::vector<Node*> items;
    int currentItemCount = 0;
    // Add makes no check for room. The width times height that BuildPath passes is enough, as a
    // node enters the heap at most once.
    explicit BinaryHeap(int maxHeapSize) : items(static_cast<std::size_t>(maxHeapSize), nullptr) {}
    int Count() const { return currentItemCount; }
    void Add(Node* item) {
        item->heapIndex = currentItemCount;
        items[static_cast<std::size_t>(currentItemCount)] = item;
        SortUp(item);
        ++currentItemCount;
    }
    // Needs at least one item. The last item takes the root and sinks to its place; a single item
    // is written back onto itself, so slot 0 goes on holding the removed node.
    Node* RemoveFirst() {
        Node* first = items[0];
        --currentItemCount;
        items[0] = items[static_cast<std::size_t>(currentItemCount)];
        items[0]->heapIndex = 0;
        SortDown(items[0]);
        return first;
    }
    // A node never added has heapIndex 0 and finds another node or null there, so the answer is
    // false. A removed node may still be found in slot 0, which is why BuildPath asks the closed
    // set first.
    bool Contains(Node* item) const { return items[static_cast<std::size_t>(item->heapIndex)] == item; }
    // Moving up is enough because BuildPath only lowers the cost of a node in the heap.
    void UpdateItem(Node* item) { SortUp(item); }
    void SortUp(Node* item) {
        for (;;) {
            // At the root (0 - 1) / 2 is 0, so the node is compared with itself, comes out equal
            // and the loop ends.
            Node* parent = items[static_cast<std::size_t>((item->heapIndex - 1) / 2)];
            if (item->CompareTo(*parent) > 0)
                Swap(item, parent);
            else
                return;
        }
    }
    void SortDown(Node* item) {
        for (;;) {
            const int left = item->heapIndex * 2 + 1, right = left + 1;
            if (left >= currentItemCount) return;
            int swapIndex = left;
            if (right < currentItemCount && items[static_cast<std::size_t>(left)]->CompareTo(*items[static_cast<std::size_t>(right)]) < 0)
                swapIndex = right;
            if (item->CompareTo(*items[static_cast<std::size_t>(swapIndex)]) < 0)
                Swap(item, items[static_cast<std::size_t>(swapIndex)]);
            else
                return;
        }
    }
    void Swap(Node* a, Node* b) {
        // Both slots are found through the old indices, so the indices change last.
        items[static_cast<std::size_t>(a->heapIndex)] = b;
        items[static_cast<std::size_t>(b->heapIndex)] = a;
        std::swap(a->heapIndex, b->heapIndex);
    }
};

// A diagonal step counts 14 and a straight one 10: dx 3 and dy 1 give 14 + 20 = 34.
inline int GetDistance(const Node& a, const Node& b) {
    const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return 14 * std::min(dx, dy) + 10 * std::abs(dx - dy);
}

// The stack of world points, top (the start cell's centre) last; none when there is no path.
inline std::optional<std::vector<Engine::Vec3>> BuildPath(const Enemies::PathFinding::RoomPathGrid& room,
                                                          Dungeon::Cell start, Dungeon::Cell goal) {
    const int width = room.width(), height = room.height();
    GridNodes gridNodes(width, height);
    BinaryHeap open(width * height);
    std::unordered_set<Node*> closed;
    Node* startNode = gridNodes.GetGridNode(start.x - room.lowerBounds.x, start.y - room.lowerBounds.y);
    Node* targetNode = gridNodes.GetGridNode(goal.x - room.lowerBounds.x, goal.y - room.lowerBounds.y);
    if (!startNode || !targetNode) return std::nullopt;
    open.Add(startNode);
    Node* reached = nullptr;
    while (open.Count() > 0) {
        Node* current = open.RemoveFirst();
        if (current == targetNode) {
            reached = current;
            break;
        }
        closed.insert(current);
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                if (i == 0 && j == 0) continue;
                const int nx = current->x + i, ny = current->y + j;
                if (nx >= width || nx < 0 || ny >= height || ny < 0) continue;
                // Penalty 0 closes a cell to entry. The start is never asked, so a search may
                // begin on such a cell.
                if (room.PenaltyAt(nx, ny) == 0) continue;
                Node* neighbour = gridNodes.GetGridNode(nx, ny);
                if (closed.contains(neighbour)) continue;
                const int newCost = current->gCost + GetDistance(*current, *neighbour) + room.PenaltyAt(nx, ny);
                const bool inOpen = open.Contains(neighbour);
                if (newCost < neighbour->gCost || !inOpen) {
                    neighbour->gCost = newCost;
                    neighbour->hCost = GetDistance(*neighbour, *targetNode);
                    neighbour->parentNode = current;
                    if (!inOpen)
                        open.Add(neighbour);
                    else
                        open.UpdateItem(neighbour);
                }
            }
    }
    if (!reached) return std::nullopt;
    std::vector<Engine::Vec3> stack;
    for (Node* n = reached; n; n = n->parentNode)
        stack.push_back(room.CellCentre({room.lowerBounds.x + n->x, room.lowerBounds.y + n->y, 0}));
    return stack;
}

}  // namespace Duskreach::Testing::ReferenceAStar
