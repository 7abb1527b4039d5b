/*
 * Runs a cycle of ready, fury and rest, driven by the player's HP events and two routines. The
 * asset installs a component and hands it the tuning; an HP report at or below the threshold
 * starts Fury, which applies the buff, counts down and then starts Cooldown. While furyActive_ is
 * set, basic hits on living enemies show the impact and apply the conditions. Both phases count
 * down the one currentTimer_, so they must follow each other and never overlap.
 */
#include "set_effects/scarlet_fury.h"

#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

// The component is filled before it is announced, so whoever receives the announcement finds its
// values already set. Without a component there is nothing to announce.
void GearSetScarletFury::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearScarletFuryComponent>(user, "ScarletFuryGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetScarletFury::GetDescription() const {
    using Foundation::Utils;
    return "\n" + Engine::Format(Utils::LocalizeString(descriptionKey, "Table_GearSets"), percentHpTrigger, scarletDuration, cooldown) + "\n" +
           scarletBuffs.GetDescription() + "\n" + Utils::LocalizeString("GS_ScarletFury_02", "Table_GearSets") + onHitConditions.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetScarletFury::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetScarletFury>();
    asset->ReadCommon(data);
    ReadMember(data, "scarletBuffs", asset->scarletBuffs);
    ReadMember(data, "onHitConditions", asset->onHitConditions);
    ReadMember(data, "percentHpTrigger", asset->percentHpTrigger);
    ReadMember(data, "scarletDuration", asset->scarletDuration);
    ReadMember(data, "cooldown", asset->cooldown);
    return asset;
}

// Outside a run scene it copies nothing and subscribes to nothing, so the effect stays idle there.
void GearScarletFuryComponent::InitializeComponent(const GearSetScarletFury& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    scarletBuffs_ = asset.scarletBuffs;
    onHitConditions_ = asset.onHitConditions;
    // Divided, not multiplied by 0.01: 40 x 0.01f lands just below 0.4 and would miss a player at exactly 40 %.
    percentHpTrigger_ = asset.percentHpTrigger / 100.f;
    scarletDuration_ = asset.scarletDuration;
    cooldown_ = asset.cooldown;
    // Subscribing does not look at the present HP, so a player who is already low when the set is
    // put on gets the fury at the next HP report.
    if (Player::Character* c = character(); c && c->combatEvents)
        Keep(c->combatEvents->OnHpChanged.Subscribe(this, &GearScarletFuryComponent::OnHpChanged));
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearScarletFuryComponent::OnEnemyDamaged));
}

// The bar rises during the fury and falls during the rest: 4.5 left of a 6 second fury gives 0.25,
// 12 left of a 15 second rest gives 0.8. A ready effect shows 1, and a phase of zero length shows
// 0 instead of dividing by zero.
float GearScarletFuryComponent::GetPassiveDisplayablePercent() const {
    if (furyActive_) return scarletDuration_ > 0.f ? 1.f - currentTimer_ / scarletDuration_ : 0.f;
    if (onCooldown_) return cooldown_ > 0.f ? currentTimer_ / cooldown_ : 0.f;
    return 1.f;
}

void GearScarletFuryComponent::OnHpChanged(float hpFraction, int) {
    // The threshold itself counts: with 40 percent, a fraction of 0.4 starts the fury and 0.41
    // does not. Reports during fury or rest are dropped, not saved, so a player who stays low
    // needs another HP report after the rest.
    if (onCooldown_ || furyActive_ || hpFraction > percentHpTrigger_) return;
    furyRoutine_.Kill();
    furyRoutine_ = Engine::Routines::Start(*this, Fury(this));
}

void GearScarletFuryComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                              Player::PassiveCategory, Player::SkillAction action) {
    // Strikes made by set effects are reported with SkillAction::None, so they stop here and
    // cannot apply the conditions.
    if (!furyActive_ || (action != Player::SkillAction::NormalAttack && action != Player::SkillAction::LastComboAttack)) return;
    // The target's stats may belong to no enemy, and the hit being reported may have killed it.
    // Alive covers both, the null pointer included.
    Combat::EnemyEntity* enemy = EnemyOf(result.target.get());
    if (!Alive(enemy)) return;
    if (Combat::CombatEvents* events = enemy->object().GetComponent<Combat::CombatEvents>()) {
        // The impact shows on every hit that gets this far, before the conditions are applied and
        // whatever comes of them.
        look.Play(enemy->object().position());
        onHitConditions_.ApplyStateConditionEffect(events, playerStats());
    }
}

Engine::Routine GearScarletFuryComponent::Fury(Engine::Handle<GearScarletFuryComponent> self) {
    // Set before the buff is activated, so an HP report raised by the buff itself cannot start a
    // second fury.
    self->furyActive_ = true;
    if (Player::Character* c = self->character()) self->scarletBuffs_.ActivateEffects(c);
    // Activating the buff runs code outside this component, so the handle is tested again before
    // the members are used.
    if (!self) co_return;
    self->currentTimer_ = self->scarletDuration_;
    while (self && self->currentTimer_ > 0.f) {
        co_await Engine::NextFrame();
        // The component can be destroyed while the routine waits for the next frame. The handle is
        // therefore tested after each wait and again by the loop condition.
        if (self) self->currentTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    // The last frame usually takes the timer below zero; this puts it back to exactly 0 for the
    // display.
    self->currentTimer_ = 0.f;
    self->furyActive_ = false;
    self->cooldownRoutine_.Kill();
    self->cooldownRoutine_ = Engine::Routines::Start(*self, Cooldown(self));
}

Engine::Routine GearScarletFuryComponent::Cooldown(Engine::Handle<GearScarletFuryComponent> self) {
    self->onCooldown_ = true;
    // Takes over the timer that Fury has just left at 0.
    self->currentTimer_ = self->cooldown_;
    while (self && self->currentTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->currentTimer_ = 0.f;
    self->onCooldown_ = false;
}

void GearScarletFuryComponent::UndoEffect() {
    // Either routine may be the one running when the gear changes, so both are stopped.
    furyRoutine_.Kill();
    cooldownRoutine_.Kill();
}

std::string GearScarletFuryComponent::GetDescription() {
    using Foundation::Utils;
    // The threshold is kept as a fraction here, so it is multiplied back for the text: 0.4 is
    // shown as 40. The asset's own description uses its percent value directly.
    sb_ = Engine::Format(Utils::LocalizeString("GS_ScarletFury_01", "Table_GearSets"), percentHpTrigger_ * 100.f, scarletDuration_, cooldown_) + "\n" +
          scarletBuffs_.GetDescription() + "\n" + Utils::LocalizeString("GS_ScarletFury_02", "Table_GearSets") + onHitConditions_.GetDescription();
    return sb_;
}

}  // namespace Duskreach::SetEffects
