#include "enemies/telegraphs/enemy_ability_indicator_manager.h"

#include "abilities/targeting/targeting_strategy.h"
#include "combat/combat_events.h"
#include "enemies/effects/add_targeting_effect.h"
#include "enemies/telegraphs/enemy_ability_indicator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Enemies::Telegraphs {

namespace {

using Enums::TargetingType;

constexpr int kSortingOrder = 3;
constexpr Engine::Color kArea{0.95f, 0.2f, 0.12f, 0.22f};
constexpr Engine::Color kRim{0.95f, 0.2f, 0.12f, 0.75f};
constexpr Engine::Color kFill{1.f, 0.35f, 0.15f, 0.5f};

// A telegraph shape of unit size: the area with its rim and the fill over it. Rays and cones
// start at the enemy and reach out along local up.
EnemyAbilityIndicator& MakeIndicator(Engine::Object& parent, const char* name, TargetingType type) {
    Engine::World& world = parent.world();
    Engine::Object& o = world.CreateObject(name, &parent);
    const bool ray = type == TargetingType::Direction || type == TargetingType::DirectionSpread;
    const bool cone = type == TargetingType::Cone;
    const Engine::Shape shape = ray ? Engine::Shape::Box : cone ? Engine::Shape::Sector : Engine::Shape::Circle;
    const Engine::Vec2 pivot = ray ? Engine::Vec2{0.5f, 0.f} : Engine::Vec2{0.5f, 0.5f};
    auto& area = o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Telegraph", .shape = shape, .size = {1.f, 1.f}, .pivot = pivot, .color = kArea, .outlineColor = kRim,
                   .outlineWidth = 0.05f},
        .sortingOrder = kSortingOrder});
    Engine::Object& fill = world.CreateObject("Fill", &o);
    fill.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "TelegraphFill", .shape = shape, .size = {1.f, 1.f}, .pivot = pivot, .color = kFill},
        .sortingOrder = kSortingOrder});
    fill.SetLocalScale({0.f, 0.f, 1.f});
    auto& indicator = o.AddComponent<EnemyAbilityIndicator>();
    indicator.targetingType = type;
    indicator.indicatorRenderer = &area;
    indicator.fill = fill;
    return indicator;
}

}  // namespace

EnemyAbilityIndicatorManager& EnemyAbilityIndicatorManager::Build(Engine::Object& enemyRoot) {
    Engine::Object& rig = enemyRoot.world().CreateObject(kRigName, &enemyRoot);
    Engine::Object& rotation = enemyRoot.world().CreateObject("Rotation", &rig);
    auto& manager = rig.AddComponent<EnemyAbilityIndicatorManager>();
    manager.rotationTransform = rotation;
    manager.abilityIndicators.emplace_back(&MakeIndicator(rotation, "SelfAoe", TargetingType::SelfAoe));
    manager.abilityIndicators.emplace_back(&MakeIndicator(rotation, "LocationAoe", TargetingType::LocationAoe));
    manager.abilityIndicators.emplace_back(&MakeIndicator(rotation, "Direction", TargetingType::Direction));
    manager.abilityIndicators.emplace_back(&MakeIndicator(rotation, "Cone", TargetingType::Cone));
    Engine::Object& spreadObject = enemyRoot.world().CreateObject("DirectionSpread", &rotation);
    auto& spread = spreadObject.AddComponent<EnemyAbilityIndicator>();
    spread.targetingType = TargetingType::DirectionSpread;
    for (int k = 0; k < kSpreadRays; ++k) spread.subIndicators.emplace_back(&MakeIndicator(spreadObject, "Ray", TargetingType::Direction));
    manager.abilityIndicators.emplace_back(&spread);
    manager.HideAll();
    return manager;
}

void EnemyAbilityIndicatorManager::OnEnable() {
    Combat::CombatEvents* hub = object().GetComponentInParent<Combat::CombatEvents>();
    if (!hub) return;
    Keep(hub->OnEnemyTargetingEffect.Subscribe(this, &EnemyAbilityIndicatorManager::HandleTargetingEffect));
    Keep(hub->OnEnemyActionPerformed.Subscribe([this] { HideAll(); }));
    Keep(hub->OnDestroy.Subscribe(this, &EnemyAbilityIndicatorManager::HandleDestroy));
}

void EnemyAbilityIndicatorManager::HideAll() {
    for (auto& indicator : abilityIndicators) {
        if (!indicator) continue;
        indicator->object().SetActive(false);
        for (auto& sub : indicator->subIndicators)
            if (sub) sub->object().SetActive(false);
    }
}

void EnemyAbilityIndicatorManager::Dispose() { object().world().Destroy(object()); }

void EnemyAbilityIndicatorManager::HandleDestroy(Combat::CombatEvents*, bool, int) { HideAll(); }

void EnemyAbilityIndicatorManager::HandleTargetingEffect(AddTargetingEffect* effect) {
    if (!effect) return;
    const Engine::Vec3 at = object().position();
    for (auto& indicator : abilityIndicators) {
        if (!indicator || indicator->GetTargetingType() != effect->targetingType) continue;
        switch (effect->targetingType) {
            case TargetingType::SelfAoe:
            case TargetingType::Direction:
            case TargetingType::Cone:
            case TargetingType::DirectionSpread: indicator->object().SetPosition(at); break;
            case TargetingType::LocationAoe: indicator->object().SetPosition(effect->targetPosition); break;
            default: break;
        }
        indicator->InitialiseIndicator(*effect);
    }
    targetDirection = Abilities::Targeting::NormalizedOrZero(effect->targetPosition - at);
}

}  // namespace Duskreach::Enemies::Telegraphs
