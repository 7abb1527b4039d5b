#pragma once
// The kinds of the area strikes, self and ally-support effects, summons and totems, and the
// action effects of enemy moves.

namespace Duskreach::Enemies::Effects {

void RegisterMoveEffectKinds();

}  // namespace Duskreach::Enemies::Effects
