#pragma once
// The enemy attack steps that aim, telegraph and shoot: targeting, zap, rapid fire, target area
// strike, projectile fan, spell spin, direction projectiles, energy rays and the brain's own
// ranged attack.
namespace Duskreach::Enemies::Effects {

void RegisterAttackEffectKinds();

}  // namespace Duskreach::Enemies::Effects
