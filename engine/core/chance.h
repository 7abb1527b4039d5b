#pragma once
// The chance rules of the game, one each, so every roll of a kind compares the same way. Each
// takes one draw from the seeded engine random source.
namespace Duskreach::Engine {

// A percent chance against a real draw in [0, 100]: lands when the draw does not exceed it.
bool RollPercent(float chancePercent);
// A percent chance against a real draw in [0, 100]: lands only when the draw is below it, so 0
// never lands.
bool RollPercentBelow(float chancePercent);
// A percent chance against a whole draw 0..99: lands when the chance is at least the draw, so 0
// still lands on a draw of 0 and 99 always lands.
bool RollWholePercent(float chancePercent);
// A chance as a fraction against a real draw in [0, 1]: lands when the draw does not exceed it.
bool RollFraction(float chance);
// A chance as a fraction against a real draw in [0, 1]: lands only when the draw is below it.
bool RollFractionBelow(float chance);

}  // namespace Duskreach::Engine
