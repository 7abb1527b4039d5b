/*
 * Announces a running cost to the player's event hub once a delay has passed. The price comes from
 * a run-time copy that upgrades lower and a scene change resets, so each path that uses it calls
 * Refresh first.
 */
#include "abilities/effects/add_toggleable_cost_effect.h"

#include "abilities/ability_data.h"
#include "combat/character_events.h"
#include "combat/player_entity.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Abilities::AbilityEffects {

namespace {

// Everything is held by value or handle, as the player's hub may be gone when the delay ends.
Engine::Routine StartCost(float delay, std::string costType, float cost, Player::SkillAction skill,
                          Engine::Handle<Player::CharacterEvents> events) {
    co_await Engine::WaitSeconds(delay);
    if (events) events->InvokeToggleableAbilityActivatedEvent(costType, cost, skill);
}

}  // namespace

void AddToggleableCostEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Refresh();
    Engine::Object* user = data ? data->GetUser() : nullptr;
    // The cost is copied now, so an upgrade during the delay does not change this start.
    if (Combat::PlayerEntity* player = user ? user->GetComponent<Combat::PlayerEntity>() : nullptr)
        Engine::Routines::Start(*user, StartCost(delay, costType, costPerSecond_, skill, player->characterEvents));
    if (finished) finished();
}

void AddToggleableCostEffect::UpgradeEffect(const float& upgrade) {
    // Refreshing first matters: a pending scene change noticed later would wipe out the new
    // upgrade.
    Refresh();
    costPerSecond_ -= upgrade;
    // From 5, an upgrade of 2 leaves 3; a further 4 would give -1 and is held at 0.
    if (costPerSecond_ <= 0.f) costPerSecond_ = 0.f;
}

std::string AddToggleableCostEffect::GetDescription() const {
    Refresh();
    return Engine::Format("{0}: {1} {2}/s\n", Foundation::Utils::LocalizeString("Cost", "Table_SkillUpgrades"), costPerSecond_, costType);
}

void AddToggleableCostEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "delay", delay);
    ReadMember(data, "costType", costType);
    ReadMember(data, "costPerSecond", costPerSecond);
    ReadMember(data, "skill", skill);
    ReadMember(data, "upgradeable", upgradeable);
    // The copy must follow the freshly read cost, which also drops earlier upgrades.
    ResetRuntimeCopy();
}

}  // namespace Duskreach::Abilities::AbilityEffects
