/*
 * Rewards a dodge with a longer evasion and a buff, then waits out a cooldown. The asset installs
 * the component, which subscribes to the character's dodge event during a run. A dodge that counts
 * raises the evade event, activates the asset's buff and starts a routine that holds onCooldown_
 * until its timer reaches zero.
 */
#include "set_effects/future_insight.h"

#include "combat/combat_events.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::SetEffects {

void GearSetFutureInsight::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearFutureInsightComponent>(user, "FutureInsightGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetFutureInsight::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), hiFrameDuration, buffDuration) + "\n" +
           buffParameters.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetFutureInsight::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetFutureInsight>();
    asset->ReadCommon(data);
    ReadMember(data, "buffParameters", asset->buffParameters);
    ReadMember(data, "hiFrameDuration", asset->hiFrameDuration);
    ReadMember(data, "buffDuration", asset->buffDuration);
    return asset;
}

void GearFutureInsightComponent::InitializeComponent(const GearSetFutureInsight& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    // This points into the asset and copies nothing, so the asset has to stay alive as long as the
    // component uses it.
    evadeBuff_ = &asset.buffParameters;
    hiFrameDuration_ = asset.hiFrameDuration;
    // The asset's buffDuration serves here as the time between two triggers; the buff itself is
    // activated without it.
    cooldown_ = asset.buffDuration;
    if (Player::Character* c = character(); c && c->combatEvents)
        Keep(c->combatEvents->OnDamageDodged.Subscribe(this, &GearFutureInsightComponent::OnDamageDodged));
}

void GearFutureInsightComponent::OnDamageDodged(const Combat::DamageResult&, bool evasion) {
    Player::Character* c = character();
    // Dodge events without the evasion flag are ignored and do not start the cooldown.
    if (!evasion || onCooldown_ || !c) return;
    if (c->combatEvents) c->combatEvents->InvokeEvadeEvent(hiFrameDuration_);
    if (evadeBuff_) evadeBuff_->ActivateEffects(c);
    cooldownRoutine_.Kill();
    cooldownRoutine_ = Engine::Routines::Start(*this, StartCooldown(this));
}

Engine::Routine GearFutureInsightComponent::StartCooldown(Engine::Handle<GearFutureInsightComponent> self) {
    self->onCooldown_ = true;
    self->currentCdTimer_ = self->cooldown_;
    while (self && self->currentCdTimer_ > 0.f) {
        co_await Engine::NextFrame();
        // The timer counts down by frame time, so it can end slightly below zero, for example 0.01
        // - 0.016 = -0.006.
        if (self) self->currentCdTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    // Removes that overshoot, so the displayed time rests at exactly 0.
    self->currentCdTimer_ = 0.f;
    self->onCooldown_ = false;
}

std::string GearFutureInsightComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_FutureInsight_01", "Table_GearSets"), hiFrameDuration_, cooldown_);
    sb_ += '\n';
    // The buff pointer is null when the component was initialised outside a run, and the text then
    // ends after the first part.
    if (evadeBuff_) sb_ += evadeBuff_->GetDescription();
    return sb_;
}

}  // namespace Duskreach::SetEffects
