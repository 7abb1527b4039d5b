/*
 * Runs telegraphs that are borrowed from pools and not carried by an enemy. TelegraphPrefabs
 * registers a builder that makes them from designer assets, lists a pool row for each such asset,
 * and installs the function that shows a strike's telegraph from those pools. A borrowed telegraph
 * is sized first, then Begin resets its material, activates it and starts the countdown, and
 * LateTick turns the material's duration value into the size of the fill.
 */
#include "enemies/telegraphs/enemy_pooled_indicator.h"

#include "enemies/effects/strike_telegraph.h"
#include "enemies/telegraphs/telegraph_countdown.h"
#include "engine/assets/assets.h"
#include "engine/assets/designer_field.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/pools/prefabs.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Enemies::Telegraphs {

namespace {

// Register files the builder under this type and PoolRows searches the assets by it, so a change
// here has to be matched in the assets.
constexpr const char* kTelegraphType = "EnemyTelegraphTemplate";
// On the floor: over the floor tiles, under the shadows and figures.
constexpr int kSortingOrder = 3;
// The vertical half-axis of a circle laid on the tilted ground.
constexpr float kGroundTilt = 0.81915206f;

void BuildTelegraph(Engine::Object& root, const Engine::Asset& asset) {
    // Any value other than "Ray", or none at all, gives a circle.
    const bool ray = Engine::DesignerField(asset.data, "shape", std::string("Circle")) == "Ray";
    Engine::Color area{0.95f, 0.2f, 0.12f, 0.22f};
    Engine::Color fillColor{1.f, 0.35f, 0.15f, 0.5f};
    // Without a colour entry the defaults above stay.
    if (auto it = asset.data.find("color"); it != asset.data.end()) Engine::ColorFromJson(*it, area);
    if (auto it = asset.data.find("fillColor"); it != asset.data.end()) Engine::ColorFromJson(*it, fillColor);
    const Engine::Shape shape = ray ? Engine::Shape::Box : Engine::Shape::Circle;
    // The rim takes the area's hue at 3.5 times its opacity: the default 0.22 becomes 0.77, and
    // areas above about 0.29 are capped at 1.
    const Engine::Color rim{area.r, area.g, area.b, std::min(1.f, area.a * 3.5f)};
    auto& areaSprite = root.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Telegraph", .shape = shape, .size = {1.f, 1.f}, .color = area, .outlineColor = rim, .outlineWidth = 0.05f},
        .sortingOrder = kSortingOrder});
    Engine::Object& fill = root.world().CreateObject("Fill", &root);
    // A ray fills from its back end towards its front, so the fill hangs from the back edge.
    fill.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "TelegraphFill", .shape = shape, .size = {1.f, 1.f}, .pivot = {0.5f, ray ? 0.f : 0.5f}, .color = fillColor},
        .sortingOrder = kSortingOrder});
    // Puts the fill's pivot on the area's back edge. At a share of 0.5 it then covers -0.5 to 0 of
    // the unit length, the back half.
    if (ray) fill.SetLocalPosition({0.f, -0.5f});
    fill.SetLocalScale({0.f, 0.f, 1.f});
    auto& indicator = root.AddComponent<EnemyPooledIndicator>();
    indicator.meshRenderer = &areaSprite;
    indicator.fill = fill;
    indicator.growAlongLength = ray;
}

}  // namespace

// The common last step of both shapes. A replacement material must go in before the duration is
// zeroed and shared with the fill; otherwise the reset would land on the material being replaced.
// A null material keeps the current one, and the reset then clears what the previous use left in
// it.
void EnemyPooledIndicator::Begin(float timer, const std::shared_ptr<const Engine::Material>& material) {
    if (material && meshRenderer) meshRenderer->SetMaterial(Engine::Material::CopyOf(*material));
    if (meshRenderer) {
        meshRenderer->material()->SetFloat(kDurationProperty, 0.f);
        // The fill shows in the same colours as the area.
        if (fill)
            if (auto* sprite = fill->GetComponent<Engine::SpriteRenderer>()) sprite->SetSharedMaterial(meshRenderer->material());
    }
    object().SetActive(true);
    // Not bound to the object: an early switch-off by the effect ends the countdown at its next
    // frame through the handle.
    countdown_.Kill();
    if (timer > 0.f && meshRenderer)
        countdown_ = Engine::Routines::Start(TelegraphCountdown(object(), meshRenderer->material(), timer));
    // Applies the share at once, so a reused telegraph doesn't show the fill of its last use until
    // the next late tick.
    LateTick();
}

// The range is a radius: 1.5 gives a circle 3 across.
void EnemyPooledIndicator::InitialiseLocationAoeIndicator(float range, float timer,
                                                          const std::shared_ptr<const Engine::Material>& material) {
    object().SetLocalScale({2.f * range, 2.f * range, 1.f});
    Begin(timer, material);
}

// The size is width along x and length along y. The shape points along local up, so a direction of
// 90 degrees needs no turn and one of 0 needs -90.
void EnemyPooledIndicator::InitialiseRayIndicator(Engine::Vec3 direction, Engine::Vec3 size, float timer,
                                                  const std::shared_ptr<const Engine::Material>& material) {
    object().SetRotationZ(Foundation::Utils::GetAngleFromVector(direction) - 90.f);
    object().SetLocalScale(size);
    Begin(timer, material);
}

// Asks the renderer for its material each time, so it follows a replacement made by Begin. Without
// a renderer the fill counts as empty.
float EnemyPooledIndicator::FillAmount() const {
    return meshRenderer ? meshRenderer->material()->GetFloat(kDurationProperty, 0.f) : 0.f;
}

void EnemyPooledIndicator::LateTick() {
    if (!fill) return;
    const float share = std::clamp(FillAmount(), 0.f, 1.f);
    // A ray keeps its full width and grows in length; a circle grows evenly from its centre.
    fill->SetLocalScale(growAlongLength ? Engine::Vec3{1.f, share, 1.f} : Engine::Vec3{share, share, 1.f});
}

// The component name given here is the one PoolRows writes into each row, so the two strings must
// stay equal.
void TelegraphPrefabs::Register() {
    Engine::ComponentTypes::Register<EnemyPooledIndicator>("EnemyPooledIndicator");
    Foundation::Prefabs::Register(kTelegraphType, &BuildTelegraph);
}

void TelegraphPrefabs::InstallAsStrikeTelegraphs() {
    Effects::StrikeTelegraphs::SetShower([](Engine::World& world, const Effects::TelegraphRequest& request) -> Engine::ObjectHandle {
        const std::string key = request.poolKey.empty() ? std::string(kDefaultCircleKey) : request.poolKey;
        Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
        auto* telegraph = pools ? pools->GetFromPool<EnemyPooledIndicator>(key, request.position) : nullptr;
        // With no pool manager, or nothing to be had under the key, the strike still gets a
        // telegraph, a generated one.
        if (!telegraph) return Effects::StrikeTelegraphs::ShowGenerated(world, request);
        // The null material keeps the look the prefab was built with.
        telegraph->InitialiseLocationAoeIndicator(request.radius, request.chargeTime, nullptr);
        // Has to come after the initialisation, which sets the full scale. A radius of 2 gives a
        // height of 4, flattened to about 3.28. Since each use sets the scale afresh, the
        // flattening doesn't build up as the object is reused.
        if (request.tilted) {
            Engine::Vec3 scale = telegraph->object().localScale();
            scale.y *= kGroundTilt;
            telegraph->object().SetLocalScale(scale);
        }
        return telegraph->object();
    });
}

std::vector<Foundation::PoolManager::Pool> TelegraphPrefabs::PoolRows() {
    std::vector<Foundation::PoolManager::Pool> rows;
    for (const std::string& address : Engine::Assets::AddressesOfType(kTelegraphType)) {
        Foundation::PoolManager::Pool row;
        row.poolAddress = address;
        // Stands when the asset can't be loaded; the same default serves an asset without a
        // "poolSize" field.
        row.poolSize = kDefaultPoolSize;
        if (Engine::AssetRef asset = Engine::Assets::Load(address).shared())
            row.poolSize = Engine::DesignerField(*asset, "poolSize", kDefaultPoolSize);
        row.componentType = "EnemyPooledIndicator";
        row.preloadPrefab = true;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace Duskreach::Enemies::Telegraphs
