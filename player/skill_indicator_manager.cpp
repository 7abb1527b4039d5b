/*
 * Picks the ground shape that fits a skill and shows it while the player aims. Activation selects
 * and sizes the shape by targeting type, the start of targeting makes it visible, and release or
 * cancel puts the colours back and hides everything. activeIndicator and rangeRequired carry the
 * choice from one event to the next, so activation has to come before the start of targeting.
 * BuildSkillIndicators creates the shapes and must keep the range ring at index 0, where the
 * handlers look for it.
 */
#include "player/skill_indicator_manager.h"

#include "abilities/targeting/targeting_strategy.h"
#include "combat/combat_events.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "player/indicator_materials.h"
#include "player/skill_indicator.h"

namespace Duskreach::Player {

using Enums::TargetingType;
using Foundation::GameStaticEvents;

SkillIndicator* SkillIndicatorManager::Indicator(int index) const {
    // An index outside the list gives null, just as an empty handle does, so callers need a single
    // test for both.
    if (index < 0 || index >= static_cast<int>(skillIndicators.size())) return nullptr;
    return skillIndicators[static_cast<std::size_t>(index)].get();
}

void SkillIndicatorManager::OnEnable() {
    if (!character) character = object().GetComponentInParent<Character>();
    // Without a character or its event hub no shape is ever selected, though the static events
    // below are still heard.
    if (Character* c = character.get())
        if (Combat::CombatEvents* hub = c->combatEvents.get())
            Keep(hub->OnAbilityActivated.Subscribe(this, &SkillIndicatorManager::HandleAbilityActivated));
    Keep(GameStaticEvents::OnStartAbilityTargeting.Subscribe(this, &SkillIndicatorManager::HandleStartTargeting));
    Keep(GameStaticEvents::OnAbilityReleased.Subscribe(this, &SkillIndicatorManager::HandleAimEnded));
    Keep(GameStaticEvents::OnAbilityCancelled.Subscribe(this, &SkillIndicatorManager::HandleAimEnded));
    Keep(GameStaticEvents::OnHoverCancelButton.Subscribe(this, &SkillIndicatorManager::HandleHoverCancel));
}

// The shapes are hidden before the first aim, also when the list was not filled by
// BuildSkillIndicators.
void SkillIndicatorManager::OnStart() { DisableIndicators(); }

void SkillIndicatorManager::HandleAbilityActivated(const Abilities::Ability*, Abilities::Targeting::TargetingStrategy* strategy,
                                                   SkillAction) {
    if (!strategy) return;
    for (int i = 0; i < static_cast<int>(skillIndicators.size()); ++i) {
        SkillIndicator* indicator = Indicator(i);
        if (!indicator) continue;
        // Matching goes by type, so apart from the ring the order of the list is free. The shape
        // is only prepared here; HandleStartTargeting makes it visible.
        if (indicator->GetTargetingType() == strategy->targetingType) {
            indicator->InitialiseIndicator(*strategy);
            activeIndicator = i;
            // The flag both asks for the ring at the start of targeting and stops a second sizing
            // until DisableIndicators clears it.
            if (strategy->rangeRequired && !rangeRequired) {
                if (SkillIndicator* ring = Indicator(0)) ring->InitializeRange(strategy->targetingRange);
                rangeRequired = true;
            }
        } else if (indicator->object().activeSelf()) {
            // Takes away a shape left over from another skill. The ring can be hidden here as
            // well, since its type differs, and HandleStartTargeting switches it on again.
            indicator->object().SetActive(false);
        }
    }
}

void SkillIndicatorManager::HandleStartTargeting(SkillAction) {
    if (SkillIndicator* active = Indicator(activeIndicator)) active->object().SetActive(true);
    if (rangeRequired)
        if (SkillIndicator* ring = Indicator(0)) ring->object().SetActive(true);
}

void SkillIndicatorManager::HandleAimEnded(SkillAction) {
    // The colours must go back first: DisableIndicators clears rangeRequired, and
    // SetCancelMaterial would then pass over the ring, which would come back in the cancel colour
    // at its next use.
    SetCancelMaterial(false);
    DisableIndicators();
}

void SkillIndicatorManager::HandleHoverCancel() { SetCancelMaterial(true); }

void SkillIndicatorManager::SetCancelMaterial(bool isCancelling) {
    if (SkillIndicator* active = Indicator(activeIndicator)) active->SetCancelMaterial(isCancelling);
    // When the ring is itself the active shape, the line above has already coloured it.
    if (rangeRequired)
        if (SkillIndicator* ring = Indicator(0); ring && activeIndicator != 0) ring->SetCancelMaterial(isCancelling);
}

void SkillIndicatorManager::DisableIndicators() {
    for (const auto& handle : skillIndicators)
        if (SkillIndicator* indicator = handle.get()) indicator->object().SetActive(false);
    // activeIndicator is left as it is; the next matching activation replaces it.
    rangeRequired = false;
}

namespace {

constexpr int kIndicatorOrder = 3;  // on the floor, under the shadows and bodies

// The names are the keys under which MakeIndicator looks up each starting material, so they have
// to agree with those IndicatorMaterials knows. Self, the ring's type, falls to "Range".
const char* KindName(TargetingType type) {
    switch (type) {
        case TargetingType::SelfAoe: return "SelfAoe";
        case TargetingType::Direction: return "Direction";
        case TargetingType::Cone: return "Cone";
        case TargetingType::LocationAoe: return "LocationAoe";
        case TargetingType::Blink: return "Blink";
        case TargetingType::DirectionSpread: return "DirectionSpread";
        default: return "Range";
    }
}

// An indicator object with its shape child; the shape's forward is local -y.
SkillIndicator& MakeIndicator(Engine::Object& parent, const char* name, TargetingType type, Engine::Sprite shape,
                              float shapeRotation = 0.f) {
    Engine::World& world = parent.world();
    Engine::Object& o = world.CreateObject(name, &parent);
    Engine::Object& mesh = world.CreateObject("Shape", &o);
    // On the player's layer: the shapes belong to the play view, not the minimap.
    mesh.SetLayer(Engine::LayerMask::NameToLayer("Player"));
    mesh.SetLocalRotationZ(shapeRotation);
    auto& renderer = mesh.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = shape, .sortingOrder = kIndicatorOrder});
    // Each shape starts with its own copy, so that the cancel colour on one does not spread to the
    // others. If no material is found, the renderer keeps the one it was created with.
    if (auto material = IndicatorMaterials::Find(KindName(type))) renderer.SetMaterial(Engine::Material::CopyOf(*material));
    auto& indicator = o.AddComponent<SkillIndicator>();
    indicator.targetingType = type;
    indicator.cancelColor = IndicatorMaterials::CancelColor();
    // Taken again: the material came after creation.
    indicator.indicatorRenderer = &renderer;
    // Read after the material is set, because this is the colour SetCancelMaterial(false)
    // restores. The ring depends on it most: the manager only resizes it and never gives it a new
    // material.
    indicator.originalColor = renderer.material()->color();
    return indicator;
}

Engine::Sprite Shape(const char* name, Engine::Shape shape, Engine::Vec2 pivot = {0.5f, 0.5f}) {
    // The size of one unit is what InitialiseIndicator counts on when it uses ranges and widths
    // directly as scales. Circles keep the centred pivot so that they grow evenly around their
    // position.
    return {.name = name, .shape = shape, .size = {1.f, 1.f}, .pivot = pivot, .color = Engine::Color::White()};
}

}  // namespace

SkillIndicatorManager& BuildSkillIndicators(Engine::Object& player) {
    Engine::World& world = player.world();
    Engine::Object& rig = world.CreateObject("SkillIndicators", &player);
    auto& manager = rig.AddComponent<SkillIndicatorManager>();
    Engine::Sprite ring = Shape("RangeRing", Engine::Shape::Ring);
    ring.ringThickness = 0.04f;
    SkillIndicator& range = MakeIndicator(rig, "Range", TargetingType::Self, ring);
    range.isRange = true;
    // The ring has to be pushed first, as Indicator(0) is taken for it throughout.
    manager.skillIndicators.push_back(&range);
    manager.skillIndicators.push_back(&MakeIndicator(rig, "SelfAoe", TargetingType::SelfAoe, Shape("SelfArea", Engine::Shape::Circle)));
    // A line from the feet outward: pivot at the top edge, so the shape runs down local -y.
    manager.skillIndicators.push_back(
        &MakeIndicator(rig, "Direction", TargetingType::Direction, Shape("AimLine", Engine::Shape::Box, {0.5f, 1.f})));
    Engine::Sprite cone = Shape("AimCone", Engine::Shape::Sector);
    // The sector opens along +x; turned onto -y.
    manager.skillIndicators.push_back(&MakeIndicator(rig, "Cone", TargetingType::Cone, cone, -90.f));
    SkillIndicator& location = MakeIndicator(rig, "LocationAoe", TargetingType::LocationAoe, Shape("AimArea", Engine::Shape::Circle));
    manager.skillIndicators.push_back(&location);
    manager.skillIndicators.push_back(
        &MakeIndicator(rig, "Blink", TargetingType::Blink, Shape("BlinkLine", Engine::Shape::Box, {0.5f, 1.f})));
    Engine::Object& fanObject = world.CreateObject("DirectionSpread", &rig);
    auto& fan = fanObject.AddComponent<SkillIndicator>();
    fan.targetingType = TargetingType::DirectionSpread;
    fan.cancelColor = IndicatorMaterials::CancelColor();
    // The most lines a fan can show: a skill with 5 instances uses the first five and hides four,
    // and one with 12 still shows nine.
    constexpr int kFanLines = 9;
    for (int j = 0; j < kFanLines; ++j) {
        SkillIndicator& line = MakeIndicator(fanObject, "FanLine", TargetingType::DirectionSpread,
                                             Shape("FanLine", Engine::Shape::Box, {0.5f, 1.f}));
        // Marks the line so that it ignores drags and only its parent turns. The lines stay out of
        // the manager's list, so HandleAbilityActivated never picks a single line as the shape for
        // a spread.
        line.isSubIndicator = true;
        fan.subIndicators.push_back(&line);
    }
    // The fan object had no children when its component was added, so there was no renderer to
    // find then. It borrows the first line's renderer and colour, and that colour is what all the
    // lines return to after a cancel hover.
    if (auto& first = fan.subIndicators.front(); first) {
        fan.indicatorRenderer = first->indicatorRenderer;
        fan.originalColor = first->originalColor;
    }
    manager.skillIndicators.push_back(&fan);
    manager.DisableIndicators();
    return manager;
}

}  // namespace Duskreach::Player
