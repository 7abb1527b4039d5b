#pragma once
// Every whole amount taken from a real one (damage, heals, shields, costs, experience) is
// rounded to the nearest integer with ties to the even one, after widening to double. A value
// that is not a number, or beyond the range of int, is clamped rather than left undefined.
#include <cmath>
#include <limits>

namespace Duskreach::Combat {

inline int RoundToInt(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::nearbyint(x);  // the default rounding mode: to nearest, ties to even
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace Duskreach::Combat
