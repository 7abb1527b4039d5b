/*
 * Looks up a stat's value by level: with 10, 20, 30, level 2 and level 7 both give 30.
 */
#include "combat/progression_stat_so.h"

namespace Duskreach::Combat {

float ProgressionStatSO::GetValueAtLevel(int level) const {
    // Negative levels must leave before the casts below, which would turn them into huge indices.
    if (level < 0 || levels.empty()) return 0.f;
    if (static_cast<std::size_t>(level) >= levels.size()) return levels.back();
    return levels[static_cast<std::size_t>(level)];
}

}  // namespace Duskreach::Combat
