/*
 * Shows a particle visual when the player performs a skill step and hides a skill's visuals when
 * its buffs end. OnEnable subscribes to both events, and OnStart gathers the handlers and switches
 * them off. A performed step then starts a routine that waits out the handler's delay and
 * activates its object, after which the handler can hide itself.
 */
#include "player/skill_visual_effects.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/particle_system.h"
#include "player/skill_visual_effect_handler.h"

namespace Duskreach::Player {

void SkillVisualEffects::OnEnable() {
    if (auto* hub = object().GetComponent<Combat::CombatEvents>())
        Keep(hub->OnPerformSkill.Subscribe(this, &SkillVisualEffects::HandlePerformSkill));
    if (auto* events = object().GetComponent<CharacterEvents>())
        Keep(events->OnBuffsEnded.Subscribe(this, &SkillVisualEffects::HandleBuffsEnded));
}

// A list that is already filled is kept; otherwise the children are searched, inactive ones
// included.
void SkillVisualEffects::OnStart() {
    if (handlers.empty())
        for (SkillVisualEffectHandler* h : object().GetComponentsInChildren<SkillVisualEffectHandler>(true)) handlers.push_back(h);
    for (const auto& h : handlers)
        if (SkillVisualEffectHandler* handler = h.get()) handler->object().SetActive(false);
}

void SkillVisualEffects::HandlePerformSkill(SkillAction skill, Engine::Vec3, int index) {
    // One visual per step: the first that matches.
    for (const auto& h : handlers)
        if (SkillVisualEffectHandler* handler = h.get(); handler && handler->GetSkill() == skill && handler->GetIndex() == index) {
            // The routine runs on this component and not on the handler, whose object is usually
            // inactive at this point.
            Engine::Routines::Start(*this, ShowAfter(handler, handler->GetVfxDelay()));
            return;
        }
}

Engine::Routine SkillVisualEffects::ShowAfter(Engine::Handle<SkillVisualEffectHandler> handler, float delay) {
    if (delay > 0.f) co_await Engine::WaitSeconds(delay);
    // The visual may have been destroyed during the delay.
    if (!handler) co_return;
    // Shown again from the start: the wait to hide starts over.
    handler->object().SetActive(false);
    handler->object().SetActive(true);
}

// The step index is not compared, so the visuals of all steps of the skill are hidden.
void SkillVisualEffects::HandleBuffsEnded(SkillAction skill) {
    for (const auto& h : handlers)
        if (SkillVisualEffectHandler* handler = h.get(); handler && handler->GetSkill() == skill) handler->object().SetActive(false);
}

void BuildSkillVisuals(Engine::Object& player) {
    Engine::World& world = player.world();
    const Engine::Color colours[] = {{1.f, 0.55f, 0.25f, 1.f}, {0.4f, 0.8f, 1.f, 1.f}, {0.7f, 1.f, 0.45f, 1.f}, {1.f, 0.45f, 0.9f, 1.f}};
    // The slot number picks the colour and becomes the SkillAction, so the bound must match the
    // number of colours.
    for (int slot = 0; slot < 4; ++slot) {
        Engine::Object& visual = world.CreateObject("SkillVisual", &player, true);
        visual.SetLocalPosition({0.f, 0.3f});
        // The burst comes at time 0 and its particles live at most 0.45 s, so they are gone when
        // the handler hides the object after the 0.5 s duration.
        Engine::ParticleSystemDef def{.duration = 0.5f, .startLifetime = {0.25f, 0.45f}, .startSpeed = {1.5f, 2.5f},
                                      .startSize = {0.08f, 0.14f}, .startColor = colours[slot],
                                      .bursts = {{.time = 0.f, .count = 18}}, .shapeRadius = 0.3f,
                                      .useColorOverLifetime = true, .endSizeFactor = 0.3f, .additive = true, .sortingOrder = 12};
        def.colorOverLifetime = Engine::Gradient::Between(colours[slot], Engine::Color::Clear());
        // The system is added before the handler, which collects particle systems in OnCreate and
        // would otherwise count a duration of 0.
        visual.AddComponent<Engine::ParticleSystem>(def);
        auto& handler = visual.AddComponent<SkillVisualEffectHandler>();
        handler.skill = static_cast<SkillAction>(slot);
        handler.skillIndex = 0;
        handler.disableOnComplete = true;
    }
}

}  // namespace Duskreach::Player
