#include "abilities/ability_data.h"

#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "engine/core/log.h"
#include "foundation/game_static_events.h"

namespace Duskreach::Abilities {

using Foundation::GameStaticEvents;

AbilityData::AbilityData(Engine::Object* userObject, Engine::Vec3 point) : user(userObject), targetPoint(point) {
    if (userObject) userCombatEvents = userObject->GetComponent<Combat::CombatEvents>();
    // The only subscriptions of a context; Unsubscribe ends both.
    GameStaticEvents::OnAbilityCancelled.Subscribe(this, &AbilityData::HandleCancelled);
    GameStaticEvents::OnAbilityReleased.Subscribe(this, &AbilityData::HandleReleased);
    listening_ = true;
}

AbilityData::~AbilityData() { Unsubscribe(); }

Combat::CombatEvents* AbilityData::UserCombatEvents() const {
    Combat::CombatEvents* hub = userCombatEvents.get();
    if (!hub) Engine::Log::Warning("User combat events is null");
    return hub;
}

void AbilityData::Unsubscribe() {
    if (!listening_) return;
    listening_ = false;
    GameStaticEvents::OnAbilityCancelled.Unsubscribe(this, &AbilityData::HandleCancelled);
    GameStaticEvents::OnAbilityReleased.Unsubscribe(this, &AbilityData::HandleReleased);
}

void AbilityData::HandleCancelled(Player::SkillAction) {
    cancelled = true;
    Unsubscribe();
}

void AbilityData::HandleReleased(Player::SkillAction) { Unsubscribe(); }

}  // namespace Duskreach::Abilities
