/*
 * Runs a sprint from one entry to one exit. StartEffect charges the initial stamina, hooks the
 * chosen stop events to EndSprint and then applies look, speed and immunity; EndSprint takes these
 * back. The two share the player handle, the subscriptions and the sprinting flag, so an instance
 * tracks one sprint at a time. The flag decides whether there is anything to end, and the handlers
 * live exactly as long as the sprint they watch.
 */
#include "abilities/effects/add_sprint_effect.h"

#include "abilities/ability_data.h"
#include "combat/character_events.h"
#include "combat/motion_events.h"
#include "combat/player_entity.h"
#include "combat/stamina.h"
#include "engine/assets/designer_field.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Abilities::AbilityEffects {

namespace {

std::shared_ptr<Engine::Material> ReadMaterial(const Engine::Json& json) {
    // A description that is not an object is an error, but single entries of the wrong kind are
    // skipped and the rest still apply.
    if (!json.is_object()) throw Engine::JsonError("sprintModeMaterial", "not a material description");
    auto material = std::make_shared<Engine::Material>(Engine::DesignerField(json, "name", std::string("SprintMode")));
    if (auto floats = json.find("floats"); floats != json.end() && floats->is_object())
        for (auto f = floats->begin(); f != floats->end(); ++f)
            if (f->is_number()) material->SetFloat(f.key(), f->get<float>());
    if (auto colors = json.find("colors"); colors != json.end() && colors->is_object())
        for (auto c = colors->begin(); c != colors->end(); ++c) {
            Engine::Color color;
            if (Engine::ColorFromJson(*c, color)) material->SetColor(c.key(), color);
        }
    return material;
}

// Takes the name by value: the coroutine resumes after the caller has returned and must not depend
// on the step's own string.
Engine::Routine ToggleCostOffNextFrame(std::string toggleCostType) {
    co_await Engine::NextFrame();
    Foundation::GameStaticEvents::InvokeToggleableAbilityEvent(toggleCostType, false, Player::SkillAction::Sprint);
}

}  // namespace

void AddSprintEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    // A missing or null entry leaves the material as it was, null by default. SetSprintLook then
    // gets the same null that EndSprint uses to restore the look.
    if (auto it = data.find("sprintModeMaterial"); it != data.end() && !it->is_null()) sprintModeMaterial = ReadMaterial(*it);
    ReadMember(data, "sprintSpeedMultiplier", sprintSpeedMultiplier);
    ReadMember(data, "perfectImmunity", perfectImmunity);
    ReadMember(data, "stopOnIdle", stopOnIdle);
    ReadMember(data, "stopOnAttack", stopOnAttack);
    ReadMember(data, "stopOnAbility", stopOnAbility);
    ReadMember(data, "hasCost", hasCost);
    ReadMember(data, "initialCost", initialCost);
    ReadMember(data, "toggleCostType", toggleCostType);
}

void AddSprintEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    Combat::PlayerEntity* player = user ? user->GetComponent<Combat::PlayerEntity>() : nullptr;
    if (!player) {
        Engine::Log::Error("AddSprintEffect requires a Character component on the user.");
        if (finished) finished();
        return;
    }
    // A second start while sprinting begins the sprint over rather than stacking handlers.
    Unsubscribe();
    user_ = player;
    // Spent before the handlers below exist, so an event raised by the spending cannot reach them.
    if (hasCost)
        if (Combat::Stamina* stamina = user->GetComponent<Combat::Stamina>()) stamina->ConsumeStamina(initialCost);

    // Either hub may be missing; the sprint then runs without the stops and announcements that
    // depend on it.
    Combat::MotionEvents* motion = player->motionEvents.get();
    if (motion && stopOnIdle) handlers_ += (motion->OnIdle.Subscribe([this] { EndSprint(); }));
    if (Player::CharacterEvents* events = player->characterEvents.get(); events && stopOnAttack)
        handlers_ += (events->OnAttackInitiated.Subscribe([this] { EndSprint(); }));
    if (stopOnAbility)
        handlers_ += (Foundation::GameStaticEvents::OnAbilityExecuted.Subscribe([this](Player::SkillAction) { EndSprint(); }));
    // These two are subscribed whatever the stop flags say, so even a sprint with every flag off
    // can be ended.
    handlers_ += (Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &AddSprintEffect::HandleGameEvent));
    handlers_ += (Foundation::GameStaticEvents::OnAbilityToggledOff.Subscribe(this, &AddSprintEffect::HandleToggledOff));

    sprinting_ = true;
    player->SetSprintLook(sprintModeMaterial);
    if (motion) motion->InvokeSprintModeActivatedEvent(sprintSpeedMultiplier);
    if (perfectImmunity) player->SetPerfectImmunity(true);
    if (finished) finished();
}

void AddSprintEffect::HandleGameEvent(std::string_view message) {
    if (message == Foundation::Settings::characterDeath || message == Foundation::Settings::gameOver) EndSprint();
}

void AddSprintEffect::HandleToggledOff(Player::SkillAction skill) {
    // Toggles of other skills arrive here too and must leave the sprint alone.
    if (skill == Player::SkillAction::Sprint) EndSprint();
}

void AddSprintEffect::EndSprint() {
    // Several stop events can fire for one sprint; the first ends it and later ones return here.
    if (!sprinting_) return;
    // Cleared together with the handlers before anything is announced, so a listener that calls
    // back into EndSprint finds nothing to do.
    sprinting_ = false;
    Unsubscribe();
    Combat::PlayerEntity* player = user_.get();
    // With the player gone there is nothing to restore, and the step's own state is already reset.
    if (!player) return;
    player->SetSprintLook(nullptr);
    // Immunity is withdrawn only when this step is set to grant it, so a sprint without it leaves
    // the player's immunity untouched.
    if (perfectImmunity) player->SetPerfectImmunity(false);
    if (Combat::MotionEvents* motion = player->motionEvents.get()) motion->InvokeSprintModeEndedEvent();
    if (hasCost) Engine::Routines::Start(*player, ToggleCostOffNextFrame(toggleCostType));
}

void AddSprintEffect::Unsubscribe() { handlers_.Clear(); }

}  // namespace Duskreach::Abilities::AbilityEffects
