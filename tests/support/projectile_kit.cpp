/*
 * Sets up code-made templates, pools that draw on them and a projectile kind that fires from them,
 * all under the kit's own keys. The templates are registered before the world is stepped, because
 * that step builds the pools and loads what their rows name. The active queries then read the pool
 * manager's object tree. The run controller double is separate from the kit: it puts itself in as
 * the finder's answer for as long as it lives.
 */
#include "support/projectile_kit.h"

#include "abilities/projectiles/projectile_prefabs.h"
#include "support/code_assets.h"
#include "engine/assets/assets.h"

namespace Duskreach::Testing {

namespace {

// Holds the last double constructed, and the destructor of any double clears it, so keep one alive
// at a time.
RunControllerDouble* currentRun = nullptr;

// Walks the pool manager's whole tree and keeps what is active in the hierarchy, so a pooled
// object under a switched-off parent is left out too. The pointers stay owned by the pools; a null
// manager gives an empty list.
template <class T>
std::vector<T*> Active(const Foundation::PoolManager* pools) {
    std::vector<T*> out;
    if (!pools) return out;
    for (T* t : pools->object().GetComponentsInChildren<T>(true))
        if (t->object().activeInHierarchy()) out.push_back(t);
    return out;
}

}  // namespace

ProjectileKit::ProjectileKit(Engine::World& world, const ProjectileKitDef& def) {
    Foundation::PoolManager::InitializeOnLoad();
    Abilities::Projectiles::ProjectilePrefabs::Register();
    RegisterCodeAsset("ProjectileTemplate", kShotKey, Engine::Json::object());
    RegisterCodeAsset("ImpactVisual", kImpactKey, Engine::Json{{"duration", def.impactDuration}});
    RegisterCodeAsset("ImpactExplosionTemplate", kExplosionKey, Engine::Json{{"radius", 1.0}});
    RegisterCodeAsset("ProjectileTemplate", kBallisticKey, Engine::Json{{"ballistic", true}});
    RegisterCodeAsset("ProjectileShadowTemplate", kShadowKey, Engine::Json::object());
    RegisterCodeAsset("BoomerangTemplate", kBoomerangKey, Engine::Json{{"radius", 0.3}});
    RegisterCodeAsset("LaserTemplate", kLaserKey, Engine::Json::object());
    // Patterns refer to their child by key, so the shot and laser templates have to be registered
    // under exactly these keys as well.
    RegisterCodeAsset("ProjectilePatternTemplate", kPatternKey,
                  Engine::Json{{"childTemplate", kShotKey}, {"positions", {{0.0, 1.0}, {1.0, 0.0}, {0.0, -1.0}}}});
    RegisterCodeAsset("ProjectilePatternTemplate", kBeamPatternKey,
                  Engine::Json{{"childTemplate", kLaserKey}, {"ring", {{"count", 3}, {"radius", 0.5}}}});
    RegisterCodeAsset("JudgementSwordTemplate", kSwordKey, Engine::Json::object());
    pools = &world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
    pools->poolArray = {PreloadedPoolRow(kShotKey, def.shotPool, "BaseProjectile"), PreloadedPoolRow(kImpactKey, def.impactPool, "ImpactEffect"),
                        PreloadedPoolRow(kExplosionKey, 4, "ImpactExplosion"), PreloadedPoolRow(kBallisticKey, 4, "BaseProjectile"),
                        PreloadedPoolRow(kShadowKey, 4, "PoolObjectComponent"), PreloadedPoolRow(kBoomerangKey, 2, "BoomerangProjectile"),
                        PreloadedPoolRow(kLaserKey, 2, "LaserProjectile"), PreloadedPoolRow(kPatternKey, 2, "ProjectilePattern"),
                        PreloadedPoolRow(kBeamPatternKey, 1, "ProjectilePattern"), PreloadedPoolRow(kSwordKey, 1, "JudgementSword")};
    // The extra rows must be in the array before the step below; their templates have to be
    // registered by the test before it constructs the kit.
    for (const Foundation::PoolManager::Pool& row : def.extraPools) pools->poolArray.push_back(row);
    world.Step(0.02f);  // pools built, templates loaded

    impact = std::make_shared<Abilities::ImpactEffectSO>();
    impact->impactVfxPoolKey = kImpactKey;
    // Equal bounds leave one possible size, so the visuals do not vary between runs.
    impact->sizeMin = impact->sizeMax = 1.f;
    kind = std::make_shared<Abilities::ProjectileData>();
    kind->projectileKeys = {kShotKey};
    kind->impactEffect = impact;
    // At speed 10 a range of 5 is flown in 0.5 seconds, about 30 frames of 1/60 second.
    kind->speed = 10.f;
    kind->range = 5.f;
    kind->damageParameters.baseDamage = 10.f;
    kind->damageParameters.multiplier = 1.f;
    kind->Initialize();
}

// Resets the whole asset registry, not just the kit's keys, so assets a test registered itself go
// as well. The pools object is left to the world that created it.
ProjectileKit::~ProjectileKit() {
    Foundation::PoolManager::InitializeOnLoad();
    Engine::Assets::Reset();
}

std::vector<Abilities::Projectiles::BaseProjectile*> ProjectileKit::ActiveShots() const {
    return Active<Abilities::Projectiles::BaseProjectile>(pools);
}
std::vector<Abilities::ImpactEffect*> ProjectileKit::ActiveImpacts() const { return Active<Abilities::ImpactEffect>(pools); }
std::vector<Abilities::Projectiles::ImpactExplosion*> ProjectileKit::ActiveExplosions() const {
    return Active<Abilities::Projectiles::ImpactExplosion>(pools);
}

// The finder reads the pointer on each call instead of capturing this double.
RunControllerDouble::RunControllerDouble() {
    currentRun = this;
    SetFinder([]() -> Foundation::RunController* { return currentRun; });
}

RunControllerDouble::~RunControllerDouble() {
    currentRun = nullptr;
    SetFinder(nullptr);
}

// Points into the map, so a later change to the entry shows through the pointer, which holds until
// that entry is erased. A slot without an entry gives null.
const Combat::DamageParameters* RunControllerDouble::SkillDamageUpgrade(Player::SkillAction slot) const {
    auto it = upgrades.find(slot);
    return it == upgrades.end() ? nullptr : &it->second;
}

}  // namespace Duskreach::Testing
