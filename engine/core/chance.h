#pragma once
// The chance rules of the game, one each, so every roll of a kind compares the same way. Each
// takes one draw from the seeded engine random source.
#include "engine/core/random.h"

namespace Duskreach::Engine {

// A percent chance against a real draw in [0, 100]: lands when the draw does not exceed it.
inline bool RollPercent(float chancePercent) { return Random::Range(0.f, 100.f) <= chancePercent; }
// A percent chance against a real draw in [0, 100]: lands only when the draw is below it, so 0
// never lands.
inline bool RollPercentBelow(float chancePercent) { return Random::Range(0.f, 100.f) < chancePercent; }
// A percent chance against a whole draw 0..99: lands when the chance is at least the draw, so 0
// still lands on a draw of 0 and 99 always lands.
inline bool RollWholePercent(float chancePercent) { return chancePercent >= static_cast<float>(Random::Range(0, 100)); }
// A chance as a fraction against a real draw in [0, 1]: lands when the draw does not exceed it.
inline bool RollFraction(float chance) { return Random::value() <= chance; }
// A chance as a fraction against a real draw in [0, 1]: lands only when the draw is below it.
inline bool RollFractionBelow(float chance) { return Random::value() < chance; }

}  // namespace Duskreach::Engine
