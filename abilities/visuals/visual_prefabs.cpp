/*
 * Builds the skill visuals from their assets and lists the pools they need. Register ties each
 * template type to a builder, which fills a root object from the asset's data and puts defaults
 * where a field is missing. PoolRows finds the slash and line assets by the same type names and
 * makes a row for each; trails have a builder but get no row.
 */
#include "abilities/visuals/visual_prefabs.h"

#include "abilities/visuals/line_connector.h"
#include "abilities/visuals/multi_slash_visual_effect.h"
#include "combat/damage_source.h"
#include "engine/assets/assets.h"
#include "engine/assets/designer_field.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "foundation/pools/prefabs.h"

#include <cmath>

namespace Duskreach::Abilities::Visuals {

namespace {

// Each name is both the key a builder is registered under and, for slashes and lines, the type
// PoolRows searches for, so the assets must carry the same string.
constexpr const char* kTrailType = "BlinkTrailTemplate";
constexpr const char* kSlashType = "MultiSlashTemplate";
constexpr const char* kLineType = "LineConnectorTemplate";
constexpr float kDegToRad = 0.017453292f;
// Over the figures, as the shots are.
constexpr int kVisualSortingOrder = 12;

// fallback is a copy that ColorFromJson writes into; without a "color" field it is returned as it
// came.
Engine::Color ColourOf(const Engine::Json& data, Engine::Color fallback) {
    if (auto it = data.find("color"); it != data.end()) Engine::ColorFromJson(*it, fallback);
    return fallback;
}

void BuildTrail(Engine::Object& root, const Engine::Asset& asset) {
    const Engine::Color colour = ColourOf(asset.data, {0.7f, 0.55f, 1.f, 0.85f});
    // The gradient ends in the same colour at alpha 0, so the trail fades out without changing
    // hue. Its order of 9 puts it under the slashes at 11 and the lines at 12.
    root.AddComponent<Engine::TrailRenderer>(Engine::TrailRendererDef{
        .time = Engine::DesignerField(asset.data, "time", 0.35f),
        .startWidth = Engine::DesignerField(asset.data, "startWidth", 0.45f),
        .colorGradient = Engine::Gradient::Between(colour, Engine::Color{colour.r, colour.g, colour.b, 0.f}),
        .sortingOrder = kVisualSortingOrder - 3});
}

// One slash: a fan-shaped trigger under a fan of colour, each with its own hitbox, shown while
// the effect is out.
void BuildSlash(Engine::Object& root, const Engine::Json& slash, int index, Engine::Color colour, MultiSlashVisualEffect& effect) {
    // A child of the root, so turning the root to the facing turns every slash, while its own
    // angle is kept relative to that.
    Engine::Object& o = root.world().CreateObject("Slash" + std::to_string(index), &root);
    // Copies the root's layer, which must therefore be set before the slashes are built.
    o.SetLayer(root.layer());
    const float angle = Engine::DesignerField(slash, "angle", 0.f);
    const float opening = Engine::DesignerField(slash, "sectorDegrees", 90.f);
    const float radius = Engine::DesignerField(slash, "radius", 1.f);
    o.SetRotationZ(angle);
    o.AddComponent<Engine::Rigidbody>(
        Engine::RigidbodyDef{.bodyType = Engine::BodyType::Kinematic, .sleepMode = Engine::SleepMode::NeverSleep});
    // The fan along the object's right, as the facing turns it: the centre and six rim points.
    std::vector<Engine::Vec2> fan{{0.f, 0.f}};
    // i runs from 0 to 6 in six equal steps centred on the object's right: an opening of 90
    // degrees puts rim points at -45, -30, -15, 0, 15, 30 and 45 degrees.
    for (int i = 0; i <= 6; ++i) {
        const float a = (-0.5f * opening + opening * static_cast<float>(i) / 6.f) * kDegToRad;
        fan.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    auto& collider = o.AddComponent<Engine::PolygonCollider>(Engine::PolygonColliderDef{.points = std::move(fan), .isTrigger = true});
    // Closed here without relying on the effect's OnCreate, which closes just the slashes already
    // in slashLogics when it runs.
    collider.SetEnabled(false);
    auto& source = o.AddComponent<Combat::DamageSource>();
    // The size is the full diameter, so the drawn sector reaches as far as the hitbox: radius 1.5
    // gives a sprite of 3 by 3.
    o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Slash", .shape = Engine::Shape::Sector, .size = {2.f * radius, 2.f * radius}, .color = colour,
                   .sectorDegrees = opening},
        .sortingOrder = kVisualSortingOrder - 1});
    effect.slashLogics.push_back(
        SlashLogic{.damageSource = &source, .collider = &collider, .activationTime = Engine::DesignerField(slash, "activationTime", 0.f)});
}

void BuildMultiSlash(Engine::Object& root, const Engine::Asset& asset) {
    root.SetLayer(Engine::LayerMask::NameToLayer(Engine::DesignerField(asset.data, "layer", std::string("Projectile"))));
    const Engine::Color colour = ColourOf(asset.data, {1.f, 0.9f, 0.75f, 0.55f});
    // Added before the slashes, since BuildSlash appends each one to its slashLogics.
    auto& effect = root.AddComponent<MultiSlashVisualEffect>();
    int index = 0;
    // A missing or non-array "slashes" builds none, and entries that are not objects are skipped.
    // The index grows only for those built, so the names run Slash0, Slash1 without gaps.
    if (auto it = asset.data.find("slashes"); it != asset.data.end() && it->is_array())
        for (const Engine::Json& slash : *it)
            if (slash.is_object()) BuildSlash(root, slash, index++, colour, effect);
}

// A pooled line: its look comes from the line kind each use connects with.
void BuildLine(Engine::Object& root, const Engine::Asset&) {
    root.AddComponent<Engine::LineRenderer>(Engine::LineRendererDef{.sortingOrder = kVisualSortingOrder});
    root.AddComponent<LineConnector>();
}

// The default size stands when the asset does not load or has no "poolSize" of its own.
Foundation::PoolManager::Pool RowOf(const std::string& address, int defaultSize, const char* componentType) {
    Foundation::PoolManager::Pool row;
    row.poolAddress = address;
    row.poolSize = defaultSize;
    if (Engine::AssetRef asset = Engine::Assets::Load(address).shared())
        row.poolSize = Engine::DesignerField(*asset, "poolSize", defaultSize);
    row.componentType = componentType;
    row.preloadPrefab = true;
    return row;
}

}  // namespace

// The component names registered here are the ones PoolRows writes into its rows; change both
// together.
void VisualPrefabs::Register() {
    Engine::ComponentTypes::Register<MultiSlashVisualEffect>("MultiSlashVisualEffect");
    Foundation::Prefabs::Register(kTrailType, &BuildTrail);
    Engine::ComponentTypes::Register<LineConnector>("LineConnector");
    Foundation::Prefabs::Register(kSlashType, &BuildMultiSlash);
    Foundation::Prefabs::Register(kLineType, &BuildLine);
}

std::vector<Foundation::PoolManager::Pool> VisualPrefabs::PoolRows() {
    std::vector<Foundation::PoolManager::Pool> rows;
    for (const std::string& address : Engine::Assets::AddressesOfType(kSlashType))
        rows.push_back(RowOf(address, kDefaultSlashPool, "MultiSlashVisualEffect"));
    for (const std::string& address : Engine::Assets::AddressesOfType(kLineType))
        rows.push_back(RowOf(address, kDefaultLinePool, "LineConnector"));
    return rows;
}

}  // namespace Duskreach::Abilities::Visuals
