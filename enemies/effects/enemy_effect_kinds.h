#pragma once
// The enemy move effects live above the ability factory, so they add their kinds to it before
// any enemy ability is read. Each group of effects registers from its own file; this calls them
// all, once.

namespace Duskreach::Enemies::Effects {

void RegisterEnemyEffectKinds();

}  // namespace Duskreach::Enemies::Effects
