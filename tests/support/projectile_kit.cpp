#include "support/projectile_kit.h"

#include "abilities/projectiles/projectile_prefabs.h"
#include "engine/assets/assets.h"

namespace Duskreach::Testing {

namespace {

RunControllerDouble* currentRun = nullptr;

void RegisterAsset(const char* type, const char* address, Engine::Json data) {
    Engine::Asset asset;
    asset.type = type;
    asset.address = address;
    asset.data = std::move(data);
    Engine::Assets::Register(asset);
}

Foundation::PoolManager::Pool Row(const char* key, int size, const char* component) {
    Foundation::PoolManager::Pool row;
    row.poolAddress = key;
    row.poolSize = size;
    row.componentType = component;
    row.preloadPrefab = true;
    return row;
}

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
    RegisterAsset("ProjectileTemplate", kShotKey, Engine::Json::object());
    RegisterAsset("ImpactVisual", kImpactKey, Engine::Json{{"duration", def.impactDuration}});
    RegisterAsset("ImpactExplosionTemplate", kExplosionKey, Engine::Json{{"radius", 1.0}});
    RegisterAsset("ProjectileTemplate", kBallisticKey, Engine::Json{{"ballistic", true}});
    RegisterAsset("ProjectileShadowTemplate", kShadowKey, Engine::Json::object());
    RegisterAsset("BoomerangTemplate", kBoomerangKey, Engine::Json{{"radius", 0.3}});
    RegisterAsset("LaserTemplate", kLaserKey, Engine::Json::object());
    RegisterAsset("ProjectilePatternTemplate", kPatternKey,
                  Engine::Json{{"childTemplate", kShotKey}, {"positions", {{0.0, 1.0}, {1.0, 0.0}, {0.0, -1.0}}}});
    RegisterAsset("ProjectilePatternTemplate", kBeamPatternKey,
                  Engine::Json{{"childTemplate", kLaserKey}, {"ring", {{"count", 3}, {"radius", 0.5}}}});
    RegisterAsset("JudgementSwordTemplate", kSwordKey, Engine::Json::object());
    pools = &world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
    pools->poolArray = {Row(kShotKey, def.shotPool, "BaseProjectile"), Row(kImpactKey, def.impactPool, "ImpactEffect"),
                        Row(kExplosionKey, 4, "ImpactExplosion"), Row(kBallisticKey, 4, "BaseProjectile"),
                        Row(kShadowKey, 4, "PoolObjectComponent"), Row(kBoomerangKey, 2, "BoomerangProjectile"),
                        Row(kLaserKey, 2, "LaserProjectile"), Row(kPatternKey, 2, "ProjectilePattern"),
                        Row(kBeamPatternKey, 1, "ProjectilePattern"), Row(kSwordKey, 1, "JudgementSword")};
    for (const Foundation::PoolManager::Pool& row : def.extraPools) pools->poolArray.push_back(row);
    world.Step(0.02f);  // pools built, templates loaded

    impact = std::make_shared<Abilities::ImpactEffectSO>();
    impact->impactVfxPoolKey = kImpactKey;
    impact->sizeMin = impact->sizeMax = 1.f;
    kind = std::make_shared<Abilities::ProjectileData>();
    kind->projectileKeys = {kShotKey};
    kind->impactEffect = impact;
    kind->speed = 10.f;
    kind->range = 5.f;
    kind->damageParameters.baseDamage = 10.f;
    kind->damageParameters.multiplier = 1.f;
    kind->Initialize();
}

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

RunControllerDouble::RunControllerDouble() {
    currentRun = this;
    SetFinder([]() -> Foundation::RunController* { return currentRun; });
}

RunControllerDouble::~RunControllerDouble() {
    currentRun = nullptr;
    SetFinder(nullptr);
}

const Combat::DamageParameters* RunControllerDouble::SkillDamageUpgrade(Player::SkillAction slot) const {
    auto it = upgrades.find(slot);
    return it == upgrades.end() ? nullptr : &it->second;
}

}  // namespace Duskreach::Testing
