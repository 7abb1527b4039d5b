#pragma once
// A statistic as read: nothing, one number, or a read-only view of one keyed table. Table views
// live as long as the manager that handed them out and its next change.
#include "engine/save/json.h"

#include <cstdint>
#include <string>
#include <variant>

namespace Duskreach::Meta {

using IntTable = Engine::OrderedMap<std::string, int>;
using LongTable = Engine::OrderedMap<std::string, std::int64_t>;
using TimeTable = Engine::OrderedMap<std::string, float>;
using FloorTimeTable = Engine::OrderedMap<int, float>;

using StatisticValue =
    std::variant<std::monostate, int, std::int64_t, float, const IntTable*, const LongTable*, const TimeTable*, const FloorTimeTable*>;

}  // namespace Duskreach::Meta
