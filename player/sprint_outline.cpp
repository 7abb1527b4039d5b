/*
 * Builds the outline object with its renderer, material and outliner, and lets the motion events
 * for sprint start and end switch it through the handle held by SprintOutline.
 */
#include "player/sprint_outline.h"

#include "abilities/visuals/character_outliner.h"
#include "combat/motion_events.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Player {

void SprintOutline::OnEnable() {
    // Without MotionEvents on the same object nothing is subscribed, and the outline is not
    // switched from here.
    if (auto* motion = object().GetComponent<Combat::MotionEvents>()) {
        Keep(motion->OnSprintModeActivated.Subscribe([this](float) { Show(true); }));
        Keep(motion->OnSprintModeEnded.Subscribe([this] { Show(false); }));
    }
}

void SprintOutline::Show(bool shown) const {
    // The handle is resolved at each event, so BuildPlayerOutline can set it after adding the
    // component; while it is empty the call does nothing.
    if (Abilities::Visuals::CharacterOutliner* o = outliner.get()) o->ShowOutline(shown);
}

void BuildPlayerOutline(Engine::Object& player, Engine::SpriteRenderer& figure) {
    Engine::Object& outline = player.world().CreateObject("Outline", &player);
    outline.SetLayer(player.layer());
    outline.SetLocalScale({1.22f, 1.12f, 1.f});
    // One step below the figure, so that just the enlarged rim shows: a figure at order 5 gets an
    // outline at 4.
    auto& renderer = outline.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = figure.sprite(), .sortingOrder = figure.sortingOrder() - 1});
    auto material = std::make_shared<Engine::Material>("SprintOutline");
    material->SetColor("_Color", {0.55f, 1.f, 0.85f, 0.9f});
    material->SetFloat("_GlowGlobal", 2.2f);
    auto& outliner = player.AddComponent<Abilities::Visuals::CharacterOutliner>();
    outliner.outlineRenderer = &renderer;
    outliner.mainRenderer = &figure;
    outliner.outlineMaterial = std::move(material);
    player.AddComponent<SprintOutline>().outliner = &outliner;
}

}  // namespace Duskreach::Player
