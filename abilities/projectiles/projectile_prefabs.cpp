/*
 * Turns template assets into ready projectile objects and lists the pools that hold them. Register
 * ties each template type to a builder and gives component classes the names by which PoolRows
 * refers to them; the builders then read the asset's fields, with a fallback for missing ones, and
 * assemble bodies, colliders, sprites and damage components. Shots and beams have shared builders,
 * so a template gives the same parts alone or as a child of a formation, apart from a shot's body.
 * The component that runs the object is added after the parts it works with.
 */
#include "abilities/projectiles/projectile_prefabs.h"

#include "abilities/projectiles/ballistic_projectile.h"
#include "abilities/projectiles/base_projectile.h"
#include "abilities/projectiles/boomerang_projectile.h"
#include "abilities/projectiles/homing_projectile.h"
#include "abilities/projectiles/impact_explosion.h"
#include "abilities/projectiles/judgement_sword.h"
#include "abilities/projectiles/laser_projectile.h"
#include "abilities/projectiles/projectile_pattern.h"
#include "abilities/skill_objects/circle_aoe_visual_effect.h"
#include "combat/contact_damage_dealer.h"
#include "combat/damage_source.h"
#include "combat/impact_effect.h"
#include "engine/assets/assets.h"
#include "engine/assets/designer_field.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/pools/pool_object_component.h"
#include "foundation/pools/prefabs.h"

#include <cmath>
#include <vector>

namespace Duskreach::Abilities::Projectiles {

namespace {

// Each string serves both as the key of a builder and as the asset type searched for pool rows, so
// it has to equal the type written in the assets. kLaserType also tells BuildPattern which kind of
// child to build.
constexpr const char* kProjectileType = "ProjectileTemplate";
constexpr const char* kExplosionType = "ImpactExplosionTemplate";
constexpr const char* kImpactType = "ImpactVisual";
constexpr const char* kAreaType = "CircleAoeTemplate";
constexpr const char* kShadowType = "ProjectileShadowTemplate";
constexpr const char* kBoomerangType = "BoomerangTemplate";
constexpr const char* kLaserType = "LaserTemplate";
constexpr const char* kPatternType = "ProjectilePatternTemplate";
constexpr const char* kSwordType = "JudgementSwordTemplate";
// Above the figures, so that shots show over the bodies they pass.
constexpr int kProjectileSortingOrder = 12;

// The caller supplies the layer name used when the asset names none; the tag falls back to
// "Untagged".
void Layer(Engine::Object& root, const Engine::Json& data, const char* fallback) {
    root.SetLayer(Engine::LayerMask::NameToLayer(Engine::DesignerField(data, "layer", std::string(fallback))));
    root.SetTag(Engine::DesignerField(data, "tag", std::string("Untagged")));
}

// A body of its own, so that the shot's trigger meets walls as well as bodies; it never falls
// and never sleeps.
void ShotBody(Engine::Object& root) {
    root.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f,
                                                              .freezeRotation = true,
                                                              .sleepMode = Engine::SleepMode::NeverSleep});
}

// Inside a formation a shot rides on its parent: a body that follows the transform.
void FollowerBody(Engine::Object& root) {
    // Kinematic, so that physics does not push the shot out of its place in the layout. It never
    // sleeps because a beam stands still for its whole life and must go on reporting what stays
    // inside it.
    root.AddComponent<Engine::Rigidbody>(
        Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic, .sleepMode = Engine::SleepMode::NeverSleep});
}

// Serves single shots and formation children alike; inFormation changes only the body. A single
// shot needs one that moves by itself, while a child with such a body would drift away from the
// parent that carries it.
void BuildShot(Engine::Object& root, const Engine::Json& data, bool inFormation) {
    Layer(root, data, "Projectile");
    if (inFormation)
        FollowerBody(root);
    else
        ShotBody(root);
    root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sortingOrder = kProjectileSortingOrder});
    // A second sprite on a child, drawn at order 13, one above the shot's own 12. It starts
    // disabled, so a shot that never turns it on shows just the main sprite.
    Engine::Object& core = root.world().CreateObject("Core", &root);
    auto& coreSprite = core.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sortingOrder = kProjectileSortingOrder + 1});
    coreSprite.SetEnabled(false);
    // Two trigger shapes sit on the same object but only the capsule starts enabled. Switching to
    // the box means disabling the capsule too, or both would register touches.
    root.AddComponent<Engine::CapsuleCollider>(
        Engine::CapsuleColliderDef{.direction = Engine::CapsuleDirection::Horizontal, .isTrigger = true});
    root.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.isTrigger = true}).SetEnabled(false);
    // The hitbox before the projectile, so that a contact deals its damage before the flight ends.
    root.AddComponent<Combat::DamageSource>();
    BaseProjectile* projectile = nullptr;
    // The order settles a conflict: an asset that sets both "ballistic" and "homing" becomes
    // ballistic, and one that sets neither flies as a plain BaseProjectile. The three share that
    // base, which lets PoolRows name a single component for them.
    if (Engine::DesignerField(data, "ballistic", false))
        projectile = &root.AddComponent<BallisticProjectile>();
    else if (Engine::DesignerField(data, "homing", false))
        projectile = &root.AddComponent<HomingProjectile>();
    else
        projectile = &root.AddComponent<BaseProjectile>();
    // Wired by hand because the core sprite lives on a child, beside the root's own
    // SpriteRenderer.
    projectile->coreSprite = &coreSprite;
}

void BuildProjectile(Engine::Object& root, const Engine::Asset& asset) { BuildShot(root, asset.data, false); }

// The beam: a line (or a stretched sprite) in its own frame, a box hitbox that grows with it,
// both ways of dealing damage (the kind picks one at launch) and a glow at its origin.
void BuildBeam(Engine::Object& root, const Engine::Json& data) {
    Layer(root, data, "Projectile");
    FollowerBody(root);
    // The fallback colour stands unless the asset has a "color" entry. It tints the sprite and the
    // glow; the line is given no colour here.
    Engine::Color color = Engine::Color{1.f, 0.9f, 0.5f, 0.9f};
    if (auto it = data.find("color"); it != data.end()) Engine::ColorFromJson(*it, color);
    // Both points start at the origin, so the beam has no length until it grows. Local space lets
    // the line turn with the object, as the sweep and a formation's rotation require.
    root.AddComponent<Engine::LineRenderer>(Engine::LineRendererDef{
        .positions = {{0.f, 0.f}, {0.f, 0.f}}, .useWorldSpace = false, .sortingOrder = kProjectileSortingOrder});
    // The pivot is the middle of the left edge and the size is one unit, so a stretch along x
    // equals the beam's length: a scale of 6 covers x from 0 to 6. A centred pivot would cover -3
    // to 3 and reach behind the origin.
    auto& sprite = root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Beam", .shape = Engine::Shape::Box, .size = {1.f, 1.f}, .pivot = {0.f, 0.5f}, .color = color},
        .sortingOrder = kProjectileSortingOrder});
    // Off at first, which matches lineRendererBased_ starting as true: the line is the default
    // look and the sprite the alternative.
    sprite.SetEnabled(false);
    root.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.isTrigger = true});
    root.AddComponent<Combat::ContactDamageDealer>();
    root.AddComponent<Combat::DamageSource>();
    Engine::Object& glow = root.world().CreateObject("LaserStart", &root);
    const float glowSize = Engine::DesignerField(data, "startVfxSize", 0.8f);
    glow.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "LaserStart", .shape = Engine::Shape::Circle, .size = {glowSize, glowSize}, .color = color},
        .sortingOrder = kProjectileSortingOrder + 1});
    glow.SetActive(false);
    // Added last, since LaserProjectile looks for its line, sprite, collider and damage components
    // when it is created. The glow sits on a child and is therefore wired here.
    root.AddComponent<LaserProjectile>().startVfx = &glow;
}

void BuildLaser(Engine::Object& root, const Engine::Asset& asset) { BuildBeam(root, asset.data); }

// A formation: children built from one shot or beam template, laid out at "positions" ([x, y]
// each) or on a "ring" ({"count", "radius"}, each child turned outwards).
void BuildPattern(Engine::Object& root, const Engine::Asset& asset) {
    Layer(root, asset.data, "Projectile");
    const std::string childAddress = Engine::DesignerField(asset.data, "childTemplate", std::string());
    // An empty address and an unknown one both give a null reference, so one test below covers the
    // two cases and Load is not called for an address that does not exist.
    Engine::AssetRef child = !childAddress.empty() && Engine::Assets::Exists(childAddress)
                                 ? Engine::Assets::Load(childAddress).shared()
                                 : Engine::AssetRef{};
    if (!child) {
        Engine::Log::Error("The pattern {} has no child template at \"{}\"", asset.address, childAddress);
        // The component is added even without children, because the pool row for this template
        // names ProjectilePattern. Launching such a pattern arms nothing and merely moves an empty
        // parent.
        root.AddComponent<ProjectilePattern>();
        return;
    }
    // Only the laser type selects the beam builder; a template of another type is read as a shot.
    const bool beam = child->type == kLaserType;
    struct Place {
        Engine::Vec2 at;
        float angle;
    };
    // "positions" and "ring" add up when both are present, positions first. An entry that is not
    // an array of at least two values is skipped, and the children at listed positions keep an
    // angle of 0.
    std::vector<Place> places;
    if (auto it = asset.data.find("positions"); it != asset.data.end() && it->is_array())
        for (const auto& p : *it)
            if (p.is_array() && p.size() >= 2) places.push_back({{p[0].get<float>(), p[1].get<float>()}, 0.f});
    if (auto it = asset.data.find("ring"); it != asset.data.end() && it->is_object()) {
        const int count = it->value("count", 6);
        const float radius = it->value("radius", 1.f);
        // The children are spread evenly from angle 0. With count 6 and radius 1, i = 1 gives 60
        // degrees and the place (0.5, 0.866), and the shot is turned by the same 60 degrees. A
        // count of zero or less adds no place.
        for (int i = 0; i < count; ++i) {
            const float degrees = 360.f * static_cast<float>(i) / static_cast<float>(std::max(count, 1));
            const float a = degrees * Engine::kDegToRad;
            places.push_back({{radius * std::cos(a), radius * std::sin(a)}, degrees});
        }
    }
    int index = 0;
    for (const Place& place : places) {
        Engine::Object& shot = root.world().CreateObject("Projectile" + std::to_string(index++), &root);
        // Local to the parent: this is the layout that ProjectilePattern records at its first
        // launch and restores when the formation ends.
        shot.SetLocalPosition({place.at.x, place.at.y, 0.f});
        shot.SetLocalRotationZ(place.angle);
        if (beam)
            BuildBeam(shot, child->data);
        else
            BuildShot(shot, child->data, true);
    }
    // Has to come after the children, because ProjectilePattern gathers them from the object when
    // it is created and would otherwise find none.
    root.AddComponent<ProjectilePattern>();
}

// The summoned sword: a long blade with a box hitbox on a body that follows its tween.
void BuildSword(Engine::Object& root, const Engine::Asset& asset) {
    Layer(root, asset.data, "Projectile");
    FollowerBody(root);
    // Length and width feed both the sprite and the box, so changing the asset keeps picture and
    // hitbox together. The box spans the full extent of the diamond, including the corners the
    // blade leaves empty.
    const float length = Engine::DesignerField(asset.data, "length", 1.6f);
    const float width = Engine::DesignerField(asset.data, "width", 0.35f);
    Engine::Color color = Engine::Color{0.95f, 0.9f, 0.6f, 1.f};
    if (auto it = asset.data.find("color"); it != asset.data.end()) Engine::ColorFromJson(*it, color);
    root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Sword", .shape = Engine::Shape::Diamond, .size = {length, width}, .color = color},
        .sortingOrder = kProjectileSortingOrder});
    root.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {length, width}, .isTrigger = true});
    root.AddComponent<JudgementSword>();
}

// The ground shadow of a lobbed shot: a flat dark ellipse under the figures.
void BuildShadow(Engine::Object& root, const Engine::Asset& asset) {
    Engine::Color color = Engine::Color{0.f, 0.f, 0.f, 0.35f};
    if (auto it = asset.data.find("color"); it != asset.data.end()) Engine::ColorFromJson(*it, color);
    const float width = Engine::DesignerField(asset.data, "width", 0.6f);
    // The height is 0.45 of the width, so the fallback of 0.6 gives an ellipse 0.27 high. The
    // shadow has no body or collider and cannot be hit.
    root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Shadow", .shape = Engine::Shape::Circle, .size = {width, 0.45f * width}, .color = color},
        .sortingOrder = 2});
    // A shadow has no behaviour of its own here, and this component is the one its pool row names.
    root.AddComponent<Foundation::PoolObjectComponent>();
}

// The thrown boomerang: a round touch hitbox on a body of its own, under a spinning blade.
void BuildBoomerang(Engine::Object& root, const Engine::Asset& asset) {
    Layer(root, asset.data, "Projectile");
    ShotBody(root);
    // The blade is drawn 2 * radius wide and high, so the fallback of 0.5 gives a 1 by 1 sprite
    // over a circle of diameter 1.
    const float radius = Engine::DesignerField(asset.data, "radius", 0.5f);
    root.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = radius, .isTrigger = true});
    Engine::Color color = Engine::Color{0.85f, 0.75f, 0.45f, 1.f};
    if (auto it = asset.data.find("color"); it != asset.data.end()) Engine::ColorFromJson(*it, color);
    // The picture is on a child so that it can spin without turning the root, which carries the
    // body and the hitbox.
    Engine::Object& blade = root.world().CreateObject("Blade", &root);
    blade.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Boomerang", .shape = Engine::Shape::Triangle, .size = {2.f * radius, 2.f * radius}, .color = color},
        .sortingOrder = kProjectileSortingOrder});
    root.AddComponent<Combat::ContactDamageDealer>();
    // The fallback of 1080 degrees per second makes three full turns each second.
    root.AddComponent<BoomerangProjectile>().spinDegreesPerSecond = Engine::DesignerField(asset.data, "spinDegreesPerSecond", 1080.f);
}

void BuildExplosion(Engine::Object& root, const Engine::Asset& asset) {
    // The hitbox, the damage and the disc live on this child, while the root holds only
    // ImpactExplosion, which reaches the child through explosionDamage. Layer is applied to the
    // child because that is where the collider is.
    Engine::Object& damage = root.world().CreateObject("ExplosionDamage", &root);
    Layer(damage, asset.data, "Projectile");
    damage.AddComponent<Engine::Rigidbody>(
        Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic, .sleepMode = Engine::SleepMode::NeverSleep});
    // The collider starts disabled, so a freshly built explosion waiting in its pool hurts nobody.
    damage.AddComponent<Engine::CircleCollider>(
              Engine::CircleColliderDef{.radius = Engine::DesignerField(asset.data, "radius", 1.f), .isTrigger = true})
        .SetEnabled(false);
    damage.AddComponent<Combat::DamageSource>();
    Engine::Color color = Engine::Color{1.f, 0.55f, 0.2f, 0.55f};
    if (auto it = asset.data.find("color"); it != asset.data.end()) Engine::ColorFromJson(*it, color);
    // Reads the same "radius" field with the same fallback as the collider above; the two must
    // stay equal or the disc would no longer show the area that hurts. A radius of 1 gives a disc
    // 2 wide.
    const float diameter = 2.f * Engine::DesignerField(asset.data, "radius", 1.f);
    damage.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Explosion", .shape = Engine::Shape::Circle, .size = {diameter, diameter}, .color = color},
        .sortingOrder = kProjectileSortingOrder - 1});
    root.AddComponent<ImpactExplosion>().explosionDamage = &damage;
}

// A round damaging area: an octagon hitbox under a soft disc.
void BuildCircleArea(Engine::Object& root, const Engine::Asset& asset) {
    Layer(root, asset.data, "Projectile");
    const float radius = Engine::DesignerField(asset.data, "radius", 1.f);
    root.AddComponent<Engine::Rigidbody>(
        Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic, .sleepMode = Engine::SleepMode::NeverSleep});
    std::vector<Engine::Vec2> outline;
    for (int i = 0; i < 8; ++i) {
        // The factor is an eighth of a turn in radians, so the eight corners lie on the circle 45
        // degrees apart. The flat sides run slightly inside the drawn disc: with radius 1 their
        // midpoints are about 0.92 from the centre.
        const float a = static_cast<float>(i) * 0.785398f;
        outline.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    root.AddComponent<Engine::PolygonCollider>(Engine::PolygonColliderDef{.points = std::move(outline), .isTrigger = true});
    root.AddComponent<Combat::DamageSource>();
    Engine::Color color = Engine::Color{1.f, 0.86f, 0.4f, 0.4f};
    if (auto it = asset.data.find("color"); it != asset.data.end()) Engine::ColorFromJson(*it, color);
    // Order 3 draws the area above the shadows at 2 and well below the shots at 12.
    root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Area", .shape = Engine::Shape::Circle, .size = {2.f * radius, 2.f * radius}, .color = color},
        .sortingOrder = 3});
    root.AddComponent<SkillObjects::CircleAoeVisualEffect>();
}

// A burst of small particles; its duration is how long the visual shows.
void BuildImpactVisual(Engine::Object& root, const Engine::Asset& asset) {
    Engine::ParticleSystemDef def;
    // Keep the duration at least as long as "lifetimeMax": with the fallbacks both are 0.4, so the
    // last particles of the burst die just as the visual's time runs out.
    def.duration = Engine::DesignerField(asset.data, "duration", 0.4f);
    def.startLifetime = {Engine::DesignerField(asset.data, "lifetimeMin", 0.2f), Engine::DesignerField(asset.data, "lifetimeMax", 0.4f)};
    def.startSpeed = {Engine::DesignerField(asset.data, "speedMin", 1.5f), Engine::DesignerField(asset.data, "speedMax", 3.f)};
    def.startSize = {Engine::DesignerField(asset.data, "sizeMin", 0.06f), Engine::DesignerField(asset.data, "sizeMax", 0.14f)};
    Engine::Color color = Engine::Color::White();
    if (auto it = asset.data.find("color"); it != asset.data.end()) Engine::ColorFromJson(*it, color);
    def.startColor = color;
    // The particles are released together at time 0. Each shrinks to 0.3 of its starting size, so
    // one of 0.14 ends at 0.042.
    def.bursts = {Engine::ParticleBurst{.time = 0.f, .count = Engine::DesignerField(asset.data, "count", 10)}};
    def.useColorOverLifetime = true;
    def.endSizeFactor = 0.3f;
    def.sortingOrder = kProjectileSortingOrder + 2;
    root.AddComponent<Engine::ParticleSystem>(def);
    root.AddComponent<ImpactEffect>();
}

// Adds one row for each asset of the type. The component name must be registered in Register and
// belong to a component that the type's builder puts on the root.
void AddRows(std::vector<Foundation::PoolManager::Pool>& rows, const char* type, const char* component, int fallback) {
    for (const std::string& address : Engine::Assets::AddressesOfType(type)) {
        Foundation::PoolManager::Pool row;
        row.poolAddress = address;
        // The fallback size is set before loading, so an asset that fails to load still gets a row
        // with a usable size, and one without "poolSize" gets the same number.
        row.poolSize = fallback;
        if (Engine::AssetRef asset = Engine::Assets::Load(address).shared()) row.poolSize = Engine::DesignerField(*asset, "poolSize", fallback);
        row.componentType = component;
        row.preloadPrefab = true;
        rows.push_back(std::move(row));
    }
}

}  // namespace

// Names and builders have to be registered before they are looked up. BallisticProjectile and
// HomingProjectile get no name here because their pools go by "BaseProjectile".
void ProjectilePrefabs::Register() {
    Engine::ComponentTypes::Register<BaseProjectile>("BaseProjectile");
    Engine::ComponentTypes::Register<BoomerangProjectile>("BoomerangProjectile");
    Engine::ComponentTypes::Register<Foundation::PoolObjectComponent>("PoolObjectComponent");
    Engine::ComponentTypes::Register<ImpactExplosion>("ImpactExplosion");
    Engine::ComponentTypes::Register<ImpactEffect>("ImpactEffect");
    Engine::ComponentTypes::Register<SkillObjects::CircleAoeVisualEffect>("CircleAoeVisualEffect");
    Foundation::Prefabs::Register(kAreaType, &BuildCircleArea);
    Foundation::Prefabs::Register(kProjectileType, &BuildProjectile);
    Foundation::Prefabs::Register(kExplosionType, &BuildExplosion);
    Foundation::Prefabs::Register(kImpactType, &BuildImpactVisual);
    Foundation::Prefabs::Register(kShadowType, &BuildShadow);
    Foundation::Prefabs::Register(kBoomerangType, &BuildBoomerang);
    Engine::ComponentTypes::Register<LaserProjectile>("LaserProjectile");
    Engine::ComponentTypes::Register<ProjectilePattern>("ProjectilePattern");
    Engine::ComponentTypes::Register<JudgementSword>("JudgementSword");
    Foundation::Prefabs::Register(kLaserType, &BuildLaser);
    Foundation::Prefabs::Register(kPatternType, &BuildPattern);
    Foundation::Prefabs::Register(kSwordType, &BuildSword);
}

// The component strings repeat the names given in Register and must match them letter for letter.
// A new template type needs a type constant, a builder registered under it and a row here; without
// the row its assets get no pool from this list. Areas share the explosions' default size, while
// patterns and swords share the beams'.
std::vector<Foundation::PoolManager::Pool> ProjectilePrefabs::PoolRows() {
    std::vector<Foundation::PoolManager::Pool> rows;
    AddRows(rows, kProjectileType, "BaseProjectile", kDefaultProjectilePool);
    AddRows(rows, kExplosionType, "ImpactExplosion", kDefaultExplosionPool);
    AddRows(rows, kImpactType, "ImpactEffect", kDefaultImpactPool);
    AddRows(rows, kAreaType, "CircleAoeVisualEffect", kDefaultExplosionPool);
    AddRows(rows, kShadowType, "PoolObjectComponent", kDefaultProjectilePool);
    AddRows(rows, kBoomerangType, "BoomerangProjectile", kDefaultBoomerangPool);
    AddRows(rows, kLaserType, "LaserProjectile", kDefaultBeamPool);
    AddRows(rows, kPatternType, "ProjectilePattern", kDefaultBeamPool);
    AddRows(rows, kSwordType, "JudgementSword", kDefaultBeamPool);
    return rows;
}

}  // namespace Duskreach::Abilities::Projectiles
