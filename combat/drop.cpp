/*
 * Works out a drop's chance: base 5, scaler 0.5, level 10 give 10 percent.
 */
#include "combat/drop.h"

#include <algorithm>

namespace Duskreach::Items {

float Drop::GetDropChance(int level) const {
    return std::clamp(baseChance + levelScaler * static_cast<float>(level), 0.f, 100.f);
}

}  // namespace Duskreach::Items
