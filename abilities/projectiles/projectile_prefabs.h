#pragma once
// The templates of the objects skills and shots take from the pools: projectiles (asset type
// "ProjectileTemplate", homing ones with "homing": true, lobbed ones with "ballistic": true),
// their ground shadows ("ProjectileShadowTemplate"), thrown boomerangs ("BoomerangTemplate"),
// explosions ("ImpactExplosionTemplate"), beams ("LaserTemplate"), formations of shots or beams
// ("ProjectilePatternTemplate"), summoned swords ("JudgementSwordTemplate"),
// damaging areas ("CircleAoeTemplate") and impact visuals ("ImpactVisual"), and a pool row for
// every such asset of the designer data. Each asset may give its pool's "poolSize"; the run
// scene registers the builders once and lists the rows.
#include "foundation/pools/pool_manager.h"

#include <vector>

namespace Duskreach::Abilities::Projectiles {

class ProjectilePrefabs {
public:
    static constexpr int kDefaultProjectilePool = 64;
    static constexpr int kDefaultImpactPool = 64;
    static constexpr int kDefaultExplosionPool = 16;
    static constexpr int kDefaultBoomerangPool = 4;
    static constexpr int kDefaultBeamPool = 6;

    static void Register();
    static std::vector<Foundation::PoolManager::Pool> PoolRows();
};

}  // namespace Duskreach::Abilities::Projectiles
