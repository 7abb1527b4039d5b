/*
 * Percent and fraction rolls that each compare one random draw with the given chance; the strict
 * forms never land on 0, the inclusive ones can.
 */
#include "engine/core/chance.h"

#include "engine/core/random.h"

namespace Duskreach::Engine {

bool RollPercent(float chancePercent) { return Random::Range(0.f, 100.f) <= chancePercent; }

bool RollPercentBelow(float chancePercent) { return Random::Range(0.f, 100.f) < chancePercent; }

bool RollWholePercent(float chancePercent) { return chancePercent >= static_cast<float>(Random::Range(0, 100)); }

bool RollFraction(float chance) { return Random::value() <= chance; }

bool RollFractionBelow(float chance) { return Random::value() < chance; }

}  // namespace Duskreach::Engine
