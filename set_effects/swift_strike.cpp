/*
 * Answers an evaded hit with a buff and one empowered basic attack. The player's dodge event sets
 * firstStrikeActive_ and, if no gate is running, activates the buff and starts BuffGate. The
 * game-wide enemy damage event later spends the flag on the first basic attack that hits a living
 * enemy. The two flags are independent: the gate limits only the buff, never the arming.
 */
#include "set_effects/swift_strike.h"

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

void GearSetSwiftStrike::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearSwiftStrikeComponent>(user, "SwiftStrikeGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetSwiftStrike::GetDescription() const {
    return "\n" + Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets") + "\n" + evadeBuff.GetDescription() +
           firstStrikeConditions.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetSwiftStrike::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetSwiftStrike>();
    asset->ReadCommon(data);
    ReadMember(data, "evadeBuff", asset->evadeBuff);
    ReadMember(data, "firstStrikeConditions", asset->firstStrikeConditions);
    ReadMember(data, "buffDuration", asset->buffDuration);
    return asset;
}

void GearSwiftStrikeComponent::InitializeComponent(const GearSetSwiftStrike& asset) {
    // Outside a run scene neither event is subscribed, so nothing can be armed.
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    evadeBuff_ = asset.evadeBuff;
    firstStrikeConditions_ = asset.firstStrikeConditions;
    buffDuration_ = asset.buffDuration;
    if (Player::Character* c = character(); c && c->combatEvents)
        Keep(c->combatEvents->OnDamageDodged.Subscribe(this, &GearSwiftStrikeComponent::OnDamageDodged));
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearSwiftStrikeComponent::OnEnemyDamaged));
}

void GearSwiftStrikeComponent::OnDamageDodged(const Combat::DamageResult&, bool evasion) {
    if (!evasion) return;
    // Set before the gate is tested, so each evasion arms the strike. With a gate of 6 seconds,
    // evasions at 0 and 4 seconds both arm, but only the first gives the buff; one at 7 seconds
    // gives it again. Arming twice without an attack between still yields one strike.
    firstStrikeActive_ = true;
    if (buffActive_) return;
    if (Player::Character* c = character()) evadeBuff_.ActivateEffects(c);
    cooldownRoutine_.Kill();
    cooldownRoutine_ = Engine::Routines::Start(*this, BuffGate(this));
}

void GearSwiftStrikeComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                              Player::PassiveCategory, Player::SkillAction action) {
    // Damage from other actions passes by and leaves the strike armed for a later basic attack.
    if (!firstStrikeActive_ || (action != Player::SkillAction::NormalAttack && action != Player::SkillAction::LastComboAttack)) return;
    Combat::EnemyEntity* enemy = EnemyOf(result.target.get());
    // An enemy that this hit killed does not use up the strike, as conditions would be wasted on
    // it.
    if (!Alive(enemy)) return;
    // Cleared before the conditions are applied, so damage they might raise in the same call
    // cannot spend the strike again.
    firstStrikeActive_ = false;
    look.Play(enemy->object().position());
    if (Combat::CombatEvents* events = enemy->object().GetComponent<Combat::CombatEvents>())
        firstStrikeConditions_.ApplyStateConditionEffect(events, playerStats());
}

Engine::Routine GearSwiftStrikeComponent::BuffGate(Engine::Handle<GearSwiftStrikeComponent> self) {
    // Only blocks a further buff and counts down for the display. It does not end the buff itself.
    self->buffActive_ = true;
    self->currentCdTimer_ = self->buffDuration_;
    // The component may be gone after a frame, so the handle is tested before each read of the
    // timer.
    while (self && self->currentCdTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentCdTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->currentCdTimer_ = 0.f;
    self->buffActive_ = false;
}

std::string GearSwiftStrikeComponent::GetDescription() {
    sb_ = Foundation::Utils::LocalizeString("GS_SwiftStrike_01", "Table_GearSets") + "\n" + evadeBuff_.GetDescription() +
          firstStrikeConditions_.GetDescription();
    return sb_;
}

}  // namespace Duskreach::SetEffects
