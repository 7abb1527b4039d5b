/*
 * Keeps cooldowns in a flat list searched from the front by ability pointer.
 */
#include "enemies/move_cooldowns.h"

#include <algorithm>

namespace Duskreach::Enemies {

bool MoveCooldowns::contains(const Abilities::Ability* ability) const {
    return std::any_of(entries_.begin(), entries_.end(), [ability](const Entry& e) { return e.first == ability; });
}

float& MoveCooldowns::operator[](const Abilities::Ability* ability) {
    for (Entry& e : entries_)
        if (e.first == ability) return e.second;
    // The reference points into the vector, so write through it before the next add or Tick.
    return entries_.emplace_back(ability, 0.f).second;
}

void MoveCooldowns::Tick(float deltaTime) {
    for (Entry& e : entries_) e.second -= deltaTime;
    std::erase_if(entries_, [](const Entry& e) { return e.second <= 0.f; });
}

}  // namespace Duskreach::Enemies
