#include "abilities/ability_data.h"

#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "engine/core/log.h"
#include "foundation/game_static_events.h"

namespace Duskreach::Abilities {

using Foundation::GameStaticEvents;

AbilityData::AbilityData(Engine::Object* userObject, Engine::Vec3 point) : user(userObject), targetPoint(point) {
    if (userObject) userCombatEvents = userObject->GetComponent<Combat::CombatEvents>();
    // The only subscriptions of a context; Unsubscribe ends both, and so does the context's end.
    listening_ += GameStaticEvents::OnAbilityCancelled.Subscribe(this, &AbilityData::HandleCancelled);
    listening_ += GameStaticEvents::OnAbilityReleased.Subscribe(this, &AbilityData::HandleReleased);
}

AbilityData::~AbilityData() = default;

Combat::CombatEvents* AbilityData::UserCombatEvents() const {
    Combat::CombatEvents* hub = userCombatEvents.get();
    if (!hub) Engine::Log::Warning("User combat events is null");
    return hub;
}

void AbilityData::Unsubscribe() { listening_.Clear(); }

void AbilityData::HandleCancelled(Player::SkillAction) {
    cancelled = true;
    Unsubscribe();
}

void AbilityData::HandleReleased(Player::SkillAction) { Unsubscribe(); }

}  // namespace Duskreach::Abilities
