/*
 * Turns a zone asset into a ready game object and lists the pools that hold such objects. Register
 * ties the builder to the asset type, and PoolRows makes one row per asset of that type, so a new
 * zone needs only a new asset. Build then adds the physics, the visuals and the damage parts from
 * the asset's fields, with a default for each field that is absent.
 */
#include "abilities/effects/damage_zone_template.h"

#include "abilities/targeting/targeting_strategy.h"
#include "combat/boon_zone.h"
#include "combat/contact_damage_dealer.h"
#include "combat/damage_zone.h"
#include "engine/assets/assets.h"
#include "engine/assets/designer_field.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/pools/prefabs.h"

namespace Duskreach::Abilities::AbilityEffects {

namespace {

void Build(Engine::Object& root, const Engine::Asset& asset) {
    const Engine::Json& data = asset.data;
    root.SetLayer(Engine::LayerMask::NameToLayer(Engine::DesignerField(data, "layer", std::string("EnemyProjectile"))));
    // One radius sizes all the parts: 0.5 gives a trigger of radius 0.5, a disc 1 across and a
    // cloud of shape radius 0.4.
    const float radius = Engine::DesignerField(data, "radius", 0.5f);
    // A zone may stand still for its whole life, so its body is kept from going to sleep.
    root.AddComponent<Engine::Rigidbody>(
        Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic, .sleepMode = Engine::SleepMode::NeverSleep});
    root.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = radius, .isTrigger = true});
    Engine::Color color{0.9f, 0.35f, 0.15f, 0.45f};
    // Without a "color" the half-transparent orange above stays.
    if (auto it = data.find("color"); it != data.end()) Engine::ColorFromJson(*it, color);
    // Under the figures, over the floor.
    root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Zone", .shape = Engine::Shape::Circle, .size = {2.f * radius, 2.f * radius}, .color = color},
        .sortingOrder = 3});
    Engine::ParticleSystemDef cloud;
    cloud.looping = true;
    cloud.duration = 1.f;
    cloud.rateOverTime = Engine::DesignerField(data, "particlesPerSecond", 10.f);
    cloud.startLifetime = {0.5f, 0.9f};
    cloud.startSpeed = {0.2f, 0.6f};
    cloud.shapeRadius = 0.8f * radius;
    // The cloud takes the disc's hue at full opacity, and its sorting order of 4 puts it over the
    // disc's 3.
    cloud.startColor = Engine::Color{color.r, color.g, color.b, 1.f};
    cloud.useColorOverLifetime = true;
    cloud.sortingOrder = 4;
    root.world().CreateObject("Cloud", &root).AddComponent<Engine::ParticleSystem>(cloud);
    auto& dealer = root.AddComponent<Combat::ContactDamageDealer>();
    dealer.layerMask = Targeting::ReadLayerMask(data, "hitLayers", Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Player")));
    // The zone finds its dealer when it is made.
    root.AddComponent<Combat::DamageZone>();
    if (Engine::DesignerField(data, "boon", false)) root.AddComponent<Combat::BoonZone>();
}

}  // namespace

// The name registered here must match the componentType that PoolRows writes.
void DamageZoneTemplate::Register() {
    Engine::ComponentTypes::Register<Combat::DamageZone>("DamageZone");
    Foundation::Prefabs::Register(kAssetType, &Build);
}

std::vector<Foundation::PoolManager::Pool> DamageZoneTemplate::PoolRows() {
    std::vector<Foundation::PoolManager::Pool> rows;
    for (const std::string& address : Engine::Assets::AddressesOfType(kAssetType)) {
        Foundation::PoolManager::Pool row;
        row.poolAddress = address;
        row.poolSize = kDefaultPoolSize;
        // An asset that fails to load still gets a row, with the default size of 8.
        if (Engine::AssetRef asset = Engine::Assets::Load(address).shared()) row.poolSize = Engine::DesignerField(*asset, "poolSize", kDefaultPoolSize);
        row.componentType = "DamageZone";
        row.preloadPrefab = true;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace Duskreach::Abilities::AbilityEffects
