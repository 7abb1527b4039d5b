/*
 * Builds the pickup object in code and describes the pools that hold it. Register ties the builder
 * to the template asset type and makes the component known by name; PoolRows then lists one pool
 * for each asset of that type. The builder first makes the body, the trigger and the visual
 * children, then adds the Pickup and hands it those parts.
 */
#include "items/pickup_template.h"

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "foundation/pools/prefabs.h"
#include "items/pickup.h"

namespace Duskreach::Items {

namespace {
using Engine::LayerMask;

// Adds a child that moves with the root; the position is an offset from the root, and a higher
// order draws in front.
Engine::Object& Part(Engine::Object& root, const char* name, const Engine::Sprite& sprite, int order, Engine::Vec3 at = {}) {
    Engine::Object& part = root.world().CreateObject(name, &root);
    part.SetLocalPosition(at);
    part.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = sprite, .sortingOrder = order});
    return part;
}

void BuildPickup(Engine::Object& root, const Engine::Asset&) {
    root.SetLayer(LayerMask::NameToLayer("Pickup"));
    // With no gravity and no drag, neither bends nor slows a velocity given to the body. Frozen
    // rotation keeps the shadow and the name from turning around the icon.
    auto& body = root.AddComponent<Engine::Rigidbody>(
        Engine::RigidbodyDef{.mass = 0.1f, .linearDrag = 0.f, .gravityScale = 0.f, .freezeRotation = true});
    // As a trigger, the circle reports overlaps instead of pushing things away;
    // Pickup::OnTriggerEnter depends on those reports.
    root.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
    // The shadow has the lowest order, 6; the glow, beam and orbit share 7, the icon has 8 and the
    // name 40. The icon thus covers the effects, and the name stays above them all.
    Engine::Object& shadow = Part(root, "Shadow",
                                  {.name = "PickupShadow", .shape = Engine::Shape::Circle, .size = {0.4f, 0.14f},
                                   .color = {0.f, 0.f, 0.f, 0.35f}},
                                  6, {0.f, -0.15f, 0.f});
    Engine::Object& glow = Part(root, "Glow",
                                {.name = "PickupGlow", .shape = Engine::Shape::Ring, .size = {0.7f, 0.7f},
                                 .color = {1.f, 1.f, 1.f, 0.55f}, .ringThickness = 0.2f},
                                7);
    // The pivot lies at the middle of the lower edge, so the beam rises from the pickup's centre
    // instead of extending equally above and below it.
    Engine::Object& beam = Part(root, "Beam",
                                {.name = "PickupBeam", .shape = Engine::Shape::Box, .size = {0.08f, 1.6f}, .pivot = {0.5f, 0.f},
                                 .color = {1.f, 1.f, 1.f, 0.35f}},
                                7);
    Engine::Object& orbit = Part(root, "Orbit",
                                 {.name = "PickupOrbit", .shape = Engine::Shape::Ring, .size = {1.f, 0.45f},
                                  .color = {1.f, 1.f, 1.f, 0.7f}, .ringThickness = 0.12f},
                                 7);
    // The icon sits on the root, not on a child, and is given no picture here, because the
    // template is shared by many different drops.
    auto& icon = root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sortingOrder = 8});
    Engine::Object& name = root.world().CreateObject("LootName", &root);
    name.SetLocalPosition({0.f, 0.45f, 0.f});
    auto& text = name.AddComponent<Engine::WorldText>(
        Engine::WorldTextDef{.fontSize = 0.28f, .outlineColor = Engine::Color::Black(), .outlineWidth = 1.5f, .sortingOrder = 40});
    auto& pickup = root.AddComponent<Pickup>();
    pickup.layerMask = LayerMask::Only(LayerMask::NameToLayer("Obstacle"));
    // The curve climbs from 0 to 0.6 halfway and returns to 0, so it contributes nothing at either
    // end of the move.
    pickup.moveToPickerCurveY.keys = {{0.f, 0.f}, {0.5f, 0.6f}, {1.f, 0.f}};
    // These handles are the Pickup's links to its parts, so a part that is replaced or renamed
    // here must still be assigned below.
    pickup.rb = &body;
    pickup.sprite = &icon;
    pickup.shadowSprite = shadow;
    pickup.glowVfx = glow;
    pickup.beamVfx = beam;
    pickup.orbitVfx = orbit;
    pickup.lootName = &text;
}
}  // namespace

void PickupTemplate::Register() {
    // The name must stay equal to the componentType written in PoolRows, and kType must stay the
    // type by which the assets are listed.
    Engine::ComponentTypes::Register<Pickup>("Pickup");
    Foundation::Prefabs::Register(kType, &BuildPickup);
}

// Each asset's address becomes the pool address, so adding an asset of this type adds a pool
// without a change here.
std::vector<Foundation::PoolManager::Pool> PickupTemplate::PoolRows() {
    std::vector<Foundation::PoolManager::Pool> rows;
    for (const std::string& address : Engine::Assets::AddressesOfType(kType)) {
        Foundation::PoolManager::Pool row;
        row.poolAddress = address;
        // The default of 128 is set first, so an asset that fails to load still gets a pool of
        // that size; a loaded one may give its own "poolSize".
        row.poolSize = kDefaultPool;
        if (Engine::AssetRef asset = Engine::Assets::Load(address).shared())
            row.poolSize = Engine::DesignerField(*asset, "poolSize", kDefaultPool);
        row.componentType = "Pickup";
        row.preloadPrefab = true;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace Duskreach::Items
