#pragma once
// The moves of one brain still cooling down, with the seconds each has left. A brain has a
// handful of moves, so they sit in a flat list that keeps its room: starting a cooldown and
// counting down allocate nothing once the list has held the move set.
#include <cstddef>
#include <utility>
#include <vector>

namespace Duskreach::Abilities {
class Ability;
}

namespace Duskreach::Enemies {

class MoveCooldowns {
public:
    using Entry = std::pair<const Abilities::Ability*, float>;

    bool contains(const Abilities::Ability* ability) const;
    // The seconds left of the move; a move not cooling down is added with none.
    float& operator[](const Abilities::Ability* ability);
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    void reserve(std::size_t moves) { entries_.reserve(moves); }

    // Counts every cooldown down; those that reach zero end.
    void Tick(float deltaTime);

private:
    std::vector<Entry> entries_;
};

}  // namespace Duskreach::Enemies
