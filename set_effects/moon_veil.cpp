/*
 * Grants movement speed after a time without being hit, and trades it for a combat buff when
 * fighting resumes. OutOfCombat counts up to the limit, adds the speed and sets moonVeilActive_. A
 * hit or a chained action then calls BreakIntoBuff, which takes the speed back and activates the
 * buff, and DropVeil, which starts the count anew. The flag records whether the speed is held, so
 * adding and removing it must stay paired with the flag.
 */
#include "set_effects/moon_veil.h"

#include "combat/combat_events.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::SetEffects {

void GearSetMoonVeil::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearMoonVeilComponent>(user, "MoonVeilGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetMoonVeil::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), outOfCombatTimer, outOfCombatMoveSpeed) + "\n" +
           combatBuffs.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetMoonVeil::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetMoonVeil>();
    asset->ReadCommon(data);
    ReadMember(data, "combatBuffs", asset->combatBuffs);
    ReadMember(data, "outOfCombatMoveSpeed", asset->outOfCombatMoveSpeed);
    ReadMember(data, "outOfCombatTimer", asset->outOfCombatTimer);
    return asset;
}

void GearMoonVeilComponent::InitializeComponent(const GearSetMoonVeil& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    combatBuffs_ = asset.combatBuffs;
    outOfCombatMoveSpeed_ = asset.outOfCombatMoveSpeed;
    outOfCombatTimer_ = asset.outOfCombatTimer;
    if (Player::Character* c = character(); c && c->combatEvents)
        Keep(c->combatEvents->OnTakeDamage.Subscribe(this, &GearMoonVeilComponent::OnTakeDamage));
    Keep(Foundation::GameStaticEvents::OnActionChained.Subscribe(this, &GearMoonVeilComponent::OnActionChained));
    currentOutOfCombatTimer_ = 0.f;
    moonVeilActive_ = false;
    // The count begins at once, so the first veil comes a full outOfCombatTimer_ after the set is
    // put on.
    outOfCombatRoutine_ = Engine::Routines::Start(*this, OutOfCombat(this));
}

// Takes signed amounts: the same value is added when the veil rises and passed negated when it
// ends.
void GearMoonVeilComponent::AddSpeed(float amount) {
    if (Player::Character* c = character(); c && c->combatEvents) c->combatEvents->InvokePermanentStatAddedEvent(Combat::Stats::MOVE_SPEED, amount);
}

Engine::Routine GearMoonVeilComponent::OutOfCombat(Engine::Handle<GearMoonVeilComponent> self) {
    self->currentOutOfCombatTimer_ = 0.f;
    while (self && self->currentOutOfCombatTimer_ < self->outOfCombatTimer_) {
        co_await Engine::NextFrame();
        if (self) self->currentOutOfCombatTimer_ += Engine::Time::deltaTime();
    }
    if (!self) co_return;
    // Speed and flag change with no wait between them, so a hit cannot arrive when one is set and
    // the other is not.
    self->AddSpeed(self->outOfCombatMoveSpeed_);
    self->moonVeilActive_ = true;
    // Frame steps can overshoot the limit, so the timer is set to it exactly.
    self->currentOutOfCombatTimer_ = self->outOfCombatTimer_;
}

void GearMoonVeilComponent::OnActionChained(int stacks) {
    // While the veil is still building, a chained action is ignored and does not set the count
    // back; a hit does.
    if (stacks <= 0 || !moonVeilActive_) return;
    BreakIntoBuff();
    DropVeil();
}

void GearMoonVeilComponent::OnTakeDamage(float, int, const Combat::DamageResult&) {
    // The flag has to be read before DropVeil clears it. A hit without the veil gives no buff but
    // still restarts the count: with a limit of 4 s, a hit at 3 s puts the veil off to 7 s.
    if (moonVeilActive_) BreakIntoBuff();
    DropVeil();
}

// Does not test moonVeilActive_ itself, so callers must do it; otherwise speed that was not
// granted would be taken away.
void GearMoonVeilComponent::BreakIntoBuff() {
    Player::Character* c = character();
    if (!c) return;
    look.Play(c->object().position());
    combatBuffs_.ActivateEffects(c);
    AddSpeed(-outOfCombatMoveSpeed_);
}

void GearMoonVeilComponent::DropVeil() {
    moonVeilActive_ = false;
    // The running count ends before a new one starts, or two routines could each add the speed.
    outOfCombatRoutine_.Kill();
    outOfCombatRoutine_ = Engine::Routines::Start(*this, OutOfCombat(this));
}

void GearMoonVeilComponent::UndoEffect() {
    // Stopped first, so that no veil can rise after the effect is undone.
    outOfCombatRoutine_.Kill();
    // A gear change never leaves the veil's speed behind.
    if (moonVeilActive_) AddSpeed(-outOfCombatMoveSpeed_);
    // Cleared so that a second call does not take the speed away twice.
    moonVeilActive_ = false;
}

std::string GearMoonVeilComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_MoonVeil_01", "Table_GearSets"), outOfCombatTimer_, outOfCombatMoveSpeed_) + "\n" +
          combatBuffs_.GetDescription();
    return sb_;
}

}  // namespace Duskreach::SetEffects
