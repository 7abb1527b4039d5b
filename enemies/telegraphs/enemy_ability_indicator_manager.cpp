/*
 * Builds an enemy's telegraph rig and drives it from the events of the combat hub above it. A
 * targeting event places and starts the telegraph whose type matches, and stores the direction to
 * the target. An action event switches on the matching spell visuals, and a directional one turns
 * to that stored direction a frame later. Spins turn the shared rotation node after an optional
 * delay, and their completion switches the action's visuals off.
 */
#include "enemies/telegraphs/enemy_ability_indicator_manager.h"

#include "abilities/targeting/targeting_strategy.h"
#include "combat/combat_events.h"
#include "enemies/effects/add_targeting_effect.h"
#include "enemies/enemy_spell_visual_effect.h"
#include "enemies/telegraphs/enemy_ability_indicator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/spin_settings.h"
#include "foundation/shared/utils.h"

#include <cmath>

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
    // A ray pivots on its near edge, so scaling its height makes it reach away from the enemy.
    // Circles and sectors keep their origin in the middle and grow around it.
    const Engine::Vec2 pivot = ray ? Engine::Vec2{0.5f, 0.f} : Engine::Vec2{0.5f, 0.5f};
    auto& area = o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Telegraph", .shape = shape, .size = {1.f, 1.f}, .pivot = pivot, .color = kArea, .outlineColor = kRim,
                   .outlineWidth = 0.05f},
        .sortingOrder = kSortingOrder});
    // The fill is a child of the area, so its scale is a share of the area's size and needs no
    // knowledge of width or range.
    Engine::Object& fill = world.CreateObject("Fill", &o);
    fill.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "TelegraphFill", .shape = shape, .size = {1.f, 1.f}, .pivot = pivot, .color = kFill},
        .sortingOrder = kSortingOrder});
    // Empty until the indicator's first late tick sets the share.
    fill.SetLocalScale({0.f, 0.f, 1.f});
    auto& indicator = o.AddComponent<EnemyAbilityIndicator>();
    // The manager picks telegraphs by this type and the indicator chooses its fill axis from it,
    // so it has to agree with the shape built above.
    indicator.targetingType = type;
    indicator.indicatorRenderer = &area;
    indicator.fill = fill;
    return indicator;
}

// Spell visuals sit under the telegraphs and over the floor, below the figures.
constexpr int kSpellSortingOrder = 4;

EnemySpellVisualEffect& MakeSpellVisual(Engine::Object& parent, const char* name, EnemyAction action,
                                        const Engine::SpriteRendererDef& look, bool directional) {
    Engine::Object& o = parent.world().CreateObject(name, &parent);
    // The look hangs from its own node, a directional one turned to point along local down.
    Engine::Object& shape = parent.world().CreateObject("Look", &o);
    // The extra half turn suits a visual turned to the target's angle + 90. For a target at 0
    // degrees the outer node stands at 90, its local down points at 0, and the tip, turned from up
    // to down here, points at the target.
    if (directional) shape.SetLocalRotationZ(180.f);
    shape.AddComponent<Engine::SpriteRenderer>(look);
    auto& visual = o.AddComponent<EnemySpellVisualEffect>();
    visual.spellActionType = action;
    visual.isDirectional = directional;
    visual.alignWithCamera = directional;
    return visual;
}

// The four casts share this ring and differ only in colour.
Engine::SpriteRendererDef RuneRing(Engine::Color colour) {
    return {.sprite = {.name = "SpellRunes", .shape = Engine::Shape::Ring, .size = {1.6f, 0.9f}, .color = colour,
                       .ringThickness = 0.08f},
            .sortingOrder = kSpellSortingOrder};
}

// Its base at the enemy and its tip ahead; turned on its node so the visual's turn to the
// target's angle + 90 lays the tip toward the target.
Engine::SpriteRendererDef LungeWedge() {
    return {.sprite = {.name = "SpellLunge", .shape = Engine::Shape::Triangle, .size = {0.7f, 1.6f}, .pivot = {0.5f, 0.f},
                       .color = {1.f, 0.8f, 0.3f, 0.45f}, .outlineColor = {1.f, 0.6f, 0.15f, 0.8f}, .outlineWidth = 0.03f},
            .sortingOrder = kSpellSortingOrder};
}

}  // namespace

// Everything visible hangs from the "Rotation" node, so a spin turns and narrows the telegraphs
// and visuals together while the rig's own node stays as it is. Each call adds a new rig without
// looking for an existing one.
EnemyAbilityIndicatorManager& EnemyAbilityIndicatorManager::Build(Engine::Object& enemyRoot) {
    Engine::Object& rig = enemyRoot.world().CreateObject(kRigName, &enemyRoot);
    Engine::Object& rotation = enemyRoot.world().CreateObject("Rotation", &rig);
    auto& manager = rig.AddComponent<EnemyAbilityIndicatorManager>();
    manager.rotationTransform = rotation;
    manager.abilityIndicators.emplace_back(&MakeIndicator(rotation, "SelfAoe", TargetingType::SelfAoe));
    manager.abilityIndicators.emplace_back(&MakeIndicator(rotation, "LocationAoe", TargetingType::LocationAoe));
    manager.abilityIndicators.emplace_back(&MakeIndicator(rotation, "Direction", TargetingType::Direction));
    manager.abilityIndicators.emplace_back(&MakeIndicator(rotation, "Cone", TargetingType::Cone));
    // The spread's own object has no sprite; it only groups the rays. They are typed Direction so
    // that each fills along its length, and they stay out of abilityIndicators, so a plain
    // Direction step doesn't light them up.
    Engine::Object& spreadObject = enemyRoot.world().CreateObject("DirectionSpread", &rotation);
    auto& spread = spreadObject.AddComponent<EnemyAbilityIndicator>();
    spread.targetingType = TargetingType::DirectionSpread;
    for (int k = 0; k < kSpreadRays; ++k) spread.subIndicators.emplace_back(&MakeIndicator(spreadObject, "Ray", TargetingType::Direction));
    manager.abilityIndicators.emplace_back(&spread);
    // Must follow the filling of the list, because HideAll reaches the shapes and rays only
    // through it.
    manager.HideAll();
    manager.spellVisualEffects.emplace_back(&MakeSpellVisual(rotation, "SpellA", EnemyAction::SpellA, RuneRing({0.6f, 0.4f, 1.f, 0.8f}), false));
    manager.spellVisualEffects.emplace_back(&MakeSpellVisual(rotation, "SpellB", EnemyAction::SpellB, RuneRing({0.3f, 0.85f, 1.f, 0.8f}), false));
    manager.spellVisualEffects.emplace_back(&MakeSpellVisual(rotation, "SpellC", EnemyAction::SpellC, RuneRing({0.4f, 1.f, 0.5f, 0.8f}), false));
    manager.spellVisualEffects.emplace_back(&MakeSpellVisual(rotation, "SpellD", EnemyAction::SpellD, RuneRing({1.f, 0.4f, 0.7f, 0.8f}), false));
    manager.spellVisualEffects.emplace_back(&MakeSpellVisual(rotation, "Charge", EnemyAction::Charge, LungeWedge(), true));
    for (auto& visual : manager.spellVisualEffects) visual->DisableVisualEffect();
    return manager;
}

void EnemyAbilityIndicatorManager::OnEnable() {
    Combat::CombatEvents* hub = object().GetComponentInParent<Combat::CombatEvents>();
    // The hub is looked up only here. If the rig is enabled before its body has one, it stays deaf
    // until it is enabled again.
    if (!hub) return;
    Keep(hub->OnEnemyTargetingEffect.Subscribe(this, &EnemyAbilityIndicatorManager::HandleTargetingEffect));
    // The end of any action hides every telegraph, whichever step showed it.
    Keep(hub->OnEnemyActionPerformed.Subscribe([this] { HideAll(); }));
    Keep(hub->OnDestroy.Subscribe(this, &EnemyAbilityIndicatorManager::HandleDestroy));
    Keep(hub->OnEnemyAction.Subscribe(this, &EnemyAbilityIndicatorManager::HandleAction));
    Keep(hub->OnEnemyActionDurationEnded.Subscribe([this](EnemyAction action) { DisableSpellVisuals(action); }));
    Keep(hub->OnEnemyAbilitySpin.Subscribe(this, &EnemyAbilityIndicatorManager::HandleSpin));
}

// The tween is held apart from the delay routine, so ending the routine would not stop a spin
// already running; both are killed here.
void EnemyAbilityIndicatorManager::OnDisable() {
    spinRoutine_.Kill();
    spinTween_.Kill();
}

void EnemyAbilityIndicatorManager::DisableSpellVisuals(EnemyAction action) {
    for (auto& visual : spellVisualEffects)
        if (visual && visual->spellActionType == action) visual->DisableVisualEffect();
}

// The event's position is ignored. A directional visual takes its direction from the last
// targeting event, through targetDirection.
void EnemyAbilityIndicatorManager::HandleAction(EnemyAction action, Engine::Vec3, bool) {
    for (auto& visual : spellVisualEffects) {
        if (!visual || visual->spellActionType != action) continue;
        visual->EnableVisualEffect();
        // Turned a frame later: the targeting step of the same move may still set the direction.
        if (visual->isDirectional) Engine::Routines::Start(*visual, TurnNextFrame(visual), {.killOnDisable = true});
    }
}

// Static and given a handle, so that a visual destroyed during the wait is noticed instead of
// touched. The direction is read after the wait, which lets a targeting step later in the same
// frame still count.
Engine::Routine EnemyAbilityIndicatorManager::TurnNextFrame(Engine::Handle<EnemySpellVisualEffect> visual) {
    co_await Engine::NextFrame();
    if (!visual) co_return;
    const auto* rig = visual->object().GetComponentInParent<EnemyAbilityIndicatorManager>();
    if (!rig) co_return;
    visual->TurnToward({rig->targetDirection.x, rig->targetDirection.y});
}

void EnemyAbilityIndicatorManager::HandleSpin(const Foundation::SpinSettings& spin, EnemyAction action, float delay,
                                              bool alignAtStart) {
    Engine::Object* rotation = rotationTransform.get();
    if (!rotation) return;
    // The starting pose is applied before the delay, so it shows for the whole wait. A turn of 60
    // degrees about x gives cos 60 = 0.5, half the height; a turn about y narrows the width in the
    // same way.
    if (alignAtStart) {
        rotation->SetLocalRotationZ(spin.startRotation.z);
        // A turn about x shows as the height narrowing, as the spin draws it.
        rotation->SetLocalScale({std::cos(spin.startRotation.y * Engine::kDegToRad), std::cos(spin.startRotation.x * Engine::kDegToRad), 1.f});
    }
    // Drops a spin that is still waiting. One already turning is ended in SpinAfter, just before
    // the new one takes its place.
    spinRoutine_.Kill();
    // The settings are copied: the shared asset's start rotation may be rewritten by another enemy.
    spinRoutine_ = Engine::Routines::Start(*this, SpinAfter(this, spin, action, delay), {.killOnDisable = true});
}

// The settings come by value because the routine outlives the event call that passed them. With no
// delay it goes straight on to the tween.
Engine::Routine EnemyAbilityIndicatorManager::SpinAfter(Engine::Handle<EnemyAbilityIndicatorManager> self,
                                                        Foundation::SpinSettings spin, EnemyAction action, float delay) {
    if (delay > 0.f) co_await Engine::WaitSeconds(delay);
    // Either the rig or its rotation node may have gone during the wait.
    if (!self || !self->rotationTransform) co_return;
    Engine::Object& rotation = *self->rotationTransform;
    // The spin starts from the node's unturned size; a tilt set at the start is its own.
    rotation.SetLocalScale({1.f, 1.f, 1.f});
    self->spinTween_.Kill();
    Foundation::Utils::SpinTween(rotation, spin, self->spinTween_);
    // Captures the handle and not a raw pointer, so a completion that comes after the rig is gone
    // does nothing.
    self->spinTween_.OnComplete([self, action] {
        if (self) self->DisableSpellVisuals(action);
    });
}

// Deactivating a shape also ends its countdown, which is started to die on disable. Rays are
// switched off one by one as well, so a spread that becomes active again shows only those its next
// step turns on. Spell visuals are left alone.
void EnemyAbilityIndicatorManager::HideAll() {
    for (auto& indicator : abilityIndicators) {
        if (!indicator) continue;
        indicator->object().SetActive(false);
        for (auto& sub : indicator->subIndicators)
            if (sub) sub->object().SetActive(false);
    }
}

// Takes the whole rig with it, telegraphs and visuals included, so the manager must not be used
// afterwards.
void EnemyAbilityIndicatorManager::Dispose() { object().world().Destroy(object()); }

// A visual bound to the Death action is left running so that it can play on past the enemy's end;
// the others stop at once.
void EnemyAbilityIndicatorManager::HandleDestroy(Combat::CombatEvents*, bool, int) {
    for (auto& visual : spellVisualEffects)
        if (visual && visual->spellActionType != EnemyAction::Death) visual->DisableVisualEffect();
    HideAll();
}

void EnemyAbilityIndicatorManager::HandleTargetingEffect(AddTargetingEffect* effect) {
    if (!effect) return;
    const Engine::Vec3 at = object().position();
    for (auto& indicator : abilityIndicators) {
        if (!indicator || indicator->GetTargetingType() != effect->targetingType) continue;
        // The position has to be set before InitialiseIndicator, which measures the angle to the
        // target from where the shape stands. Only LocationAoe is laid at the aimed point; the
        // others start from the rig.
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
    // Stored even when no telegraph matched the type, since directional spell visuals depend on it
    // too.
    targetDirection = Abilities::Targeting::NormalizedOrZero(effect->targetPosition - at);
}

}  // namespace Duskreach::Enemies::Telegraphs
