#include "abilities/projectiles/projectile_prefabs.h"

#include "abilities/projectiles/base_projectile.h"
#include "abilities/projectiles/homing_projectile.h"
#include "abilities/projectiles/impact_explosion.h"
#include "abilities/skill_objects/circle_aoe_visual_effect.h"
#include "combat/damage_source.h"
#include "combat/impact_effect.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/prefabs.h"

#include <cmath>
#include <vector>

namespace Duskreach::Abilities::Projectiles {

namespace {

constexpr const char* kProjectileType = "ProjectileTemplate";
constexpr const char* kExplosionType = "ImpactExplosionTemplate";
constexpr const char* kImpactType = "ImpactVisual";
constexpr const char* kAreaType = "CircleAoeTemplate";
// Above the figures, so that shots show over the bodies they pass.
constexpr int kProjectileSortingOrder = 12;

void Layer(Engine::Object& root, const Engine::Json& data, const char* fallback) {
    root.SetLayer(Engine::LayerMask::NameToLayer(data.value("layer", std::string(fallback))));
    root.SetTag(data.value("tag", std::string("Untagged")));
}

// A body of its own, so that the shot's trigger meets walls as well as bodies; it never falls
// and never sleeps.
void ShotBody(Engine::Object& root) {
    root.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f,
                                                              .freezeRotation = true,
                                                              .sleepMode = Engine::SleepMode::NeverSleep});
}

void BuildProjectile(Engine::Object& root, const Engine::Asset& asset) {
    Layer(root, asset.data, "Projectile");
    ShotBody(root);
    root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sortingOrder = kProjectileSortingOrder});
    Engine::Object& core = root.world().CreateObject("Core", &root);
    auto& coreSprite = core.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sortingOrder = kProjectileSortingOrder + 1});
    coreSprite.SetEnabled(false);
    root.AddComponent<Engine::CapsuleCollider>(
        Engine::CapsuleColliderDef{.direction = Engine::CapsuleDirection::Horizontal, .isTrigger = true});
    root.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.isTrigger = true}).SetEnabled(false);
    // The hitbox before the projectile, so that a contact deals its damage before the flight ends.
    root.AddComponent<Combat::DamageSource>();
    BaseProjectile& projectile = asset.data.value("homing", false) ? static_cast<BaseProjectile&>(root.AddComponent<HomingProjectile>())
                                                                    : root.AddComponent<BaseProjectile>();
    projectile.coreSprite = &coreSprite;
}

void BuildExplosion(Engine::Object& root, const Engine::Asset& asset) {
    Engine::Object& damage = root.world().CreateObject("ExplosionDamage", &root);
    Layer(damage, asset.data, "Projectile");
    damage.AddComponent<Engine::Rigidbody>(
        Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic, .sleepMode = Engine::SleepMode::NeverSleep});
    damage.AddComponent<Engine::CircleCollider>(
              Engine::CircleColliderDef{.radius = asset.data.value("radius", 1.f), .isTrigger = true})
        .SetEnabled(false);
    damage.AddComponent<Combat::DamageSource>();
    Engine::Color color = Engine::Color{1.f, 0.55f, 0.2f, 0.55f};
    if (auto it = asset.data.find("color"); it != asset.data.end()) Engine::ColorFromJson(*it, color);
    const float diameter = 2.f * asset.data.value("radius", 1.f);
    damage.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Explosion", .shape = Engine::Shape::Circle, .size = {diameter, diameter}, .color = color},
        .sortingOrder = kProjectileSortingOrder - 1});
    root.AddComponent<ImpactExplosion>().explosionDamage = &damage;
}

// A round damaging area: an octagon hitbox under a soft disc.
void BuildCircleArea(Engine::Object& root, const Engine::Asset& asset) {
    Layer(root, asset.data, "Projectile");
    const float radius = asset.data.value("radius", 1.f);
    root.AddComponent<Engine::Rigidbody>(
        Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic, .sleepMode = Engine::SleepMode::NeverSleep});
    std::vector<Engine::Vec2> outline;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        outline.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    root.AddComponent<Engine::PolygonCollider>(Engine::PolygonColliderDef{.points = std::move(outline), .isTrigger = true});
    root.AddComponent<Combat::DamageSource>();
    Engine::Color color = Engine::Color{1.f, 0.86f, 0.4f, 0.4f};
    if (auto it = asset.data.find("color"); it != asset.data.end()) Engine::ColorFromJson(*it, color);
    root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Area", .shape = Engine::Shape::Circle, .size = {2.f * radius, 2.f * radius}, .color = color},
        .sortingOrder = 3});
    root.AddComponent<SkillObjects::CircleAoeVisualEffect>();
}

// A burst of small particles; its duration is how long the visual shows.
void BuildImpactVisual(Engine::Object& root, const Engine::Asset& asset) {
    Engine::ParticleSystemDef def;
    def.duration = asset.data.value("duration", 0.4f);
    def.startLifetime = {asset.data.value("lifetimeMin", 0.2f), asset.data.value("lifetimeMax", 0.4f)};
    def.startSpeed = {asset.data.value("speedMin", 1.5f), asset.data.value("speedMax", 3.f)};
    def.startSize = {asset.data.value("sizeMin", 0.06f), asset.data.value("sizeMax", 0.14f)};
    Engine::Color color = Engine::Color::White();
    if (auto it = asset.data.find("color"); it != asset.data.end()) Engine::ColorFromJson(*it, color);
    def.startColor = color;
    def.bursts = {Engine::ParticleBurst{.time = 0.f, .count = asset.data.value("count", 10)}};
    def.useColorOverLifetime = true;
    def.endSizeFactor = 0.3f;
    def.sortingOrder = kProjectileSortingOrder + 2;
    root.AddComponent<Engine::ParticleSystem>(def);
    root.AddComponent<ImpactEffect>();
}

void AddRows(std::vector<Foundation::PoolManager::Pool>& rows, const char* type, const char* component, int fallback) {
    for (const std::string& address : Engine::Assets::AddressesOfType(type)) {
        Foundation::PoolManager::Pool row;
        row.poolAddress = address;
        row.poolSize = fallback;
        if (Engine::AssetRef asset = Engine::Assets::Load(address).shared()) row.poolSize = asset->data.value("poolSize", fallback);
        row.componentType = component;
        row.preloadPrefab = true;
        rows.push_back(std::move(row));
    }
}

}  // namespace

void ProjectilePrefabs::Register() {
    Engine::ComponentTypes::Register<BaseProjectile>("BaseProjectile");
    Engine::ComponentTypes::Register<ImpactExplosion>("ImpactExplosion");
    Engine::ComponentTypes::Register<ImpactEffect>("ImpactEffect");
    Engine::ComponentTypes::Register<SkillObjects::CircleAoeVisualEffect>("CircleAoeVisualEffect");
    Foundation::Prefabs::Register(kAreaType, &BuildCircleArea);
    Foundation::Prefabs::Register(kProjectileType, &BuildProjectile);
    Foundation::Prefabs::Register(kExplosionType, &BuildExplosion);
    Foundation::Prefabs::Register(kImpactType, &BuildImpactVisual);
}

std::vector<Foundation::PoolManager::Pool> ProjectilePrefabs::PoolRows() {
    std::vector<Foundation::PoolManager::Pool> rows;
    AddRows(rows, kProjectileType, "BaseProjectile", kDefaultProjectilePool);
    AddRows(rows, kExplosionType, "ImpactExplosion", kDefaultExplosionPool);
    AddRows(rows, kImpactType, "ImpactEffect", kDefaultImpactPool);
    AddRows(rows, kAreaType, "CircleAoeVisualEffect", kDefaultExplosionPool);
    return rows;
}

}  // namespace Duskreach::Abilities::Projectiles
