/*
 * Gives the player a set of buffs when one particular skill action is executed, then rests for a
 * cooldown. OnAbilityExecuted filters the event and starts the Cooldown routine, which holds
 * onCooldown_ true until cooldownTimer_ runs out. Nothing is subscribed outside a run scene, so
 * the effect stays idle there.
 */
#include "set_effects/radiant_grace.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::SetEffects {

void GearSetRadiantGrace::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearRadiantGraceComponent>(user, "RadiantGraceGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetRadiantGrace::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), cooldownTime) + "\n" + onUltBuffs.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetRadiantGrace::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetRadiantGrace>();
    asset->ReadCommon(data);
    ReadMember(data, "onUltBuffs", asset->onUltBuffs);
    ReadMember(data, "cooldownTime", asset->cooldownTime);
    return asset;
}

void GearRadiantGraceComponent::InitializeComponent(const GearSetRadiantGrace& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    onUltBuffs_ = asset.onUltBuffs;
    cooldownTime_ = asset.cooldownTime;
    Keep(Foundation::GameStaticEvents::OnAbilityExecuted.Subscribe(this, &GearRadiantGraceComponent::OnAbilityExecuted));
}

void GearRadiantGraceComponent::OnAbilityExecuted(Player::SkillAction skill) {
    // A use during the cooldown is ignored and doesn't extend it. With a cooldown of 10 seconds,
    // uses at 0, 6 and 11 seconds give the buffs at 0 and 11.
    if (skill != Player::SkillAction::C || onCooldown_) return;
    cooldownRoutine_.Kill();
    // Started ahead of the character check, so a use that finds no character still spends the
    // cooldown.
    cooldownRoutine_ = Engine::Routines::Start(*this, Cooldown(this));
    Player::Character* c = character();
    if (!c) return;
    look.Play(c->object().position());
    onUltBuffs_.ActivateEffects(c);
}

Engine::Routine GearRadiantGraceComponent::Cooldown(Engine::Handle<GearRadiantGraceComponent> self) {
    self->onCooldown_ = true;
    self->cooldownTimer_ = self->cooldownTime_;
    // The handle is tested on both sides of the frame wait, since the component can disappear
    // during it. With a cooldown of zero the loop is skipped and the effect is ready again at
    // once.
    while (self && self->cooldownTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->cooldownTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    // Removes the overshoot of the last frame, so the timer rests at exactly zero while the effect
    // is ready.
    self->cooldownTimer_ = 0.f;
    self->onCooldown_ = false;
}

std::string GearRadiantGraceComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_RadiantGrace_01", "Table_GearSets"), cooldownTime_) + "\n" + onUltBuffs_.GetDescription();
    return sb_;
}

}  // namespace Duskreach::SetEffects
