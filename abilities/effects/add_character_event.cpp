/*
 * Turns one configured choice into an event for the player and reports completion whatever came of
 * it. The choice decides which of the player's two event objects is used and whether the run-time
 * duration goes along. That duration is what upgrades change and descriptions show, and each of
 * these paths refreshes it before use.
 */
#include "abilities/effects/add_character_event.h"

#include "abilities/ability_data.h"
#include "combat/motion_events.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "combat/character_events.h"
#include "combat/player_entity.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Abilities::AbilityEffects {

using Player::CharacterEventsEnum;

void AddCharacterEvent::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "characterEvent", characterEvent);
    ReadMember(data, "duration", duration);
    ReadMember(data, "upgradeable", upgradeable);
    // Gives the run-time duration its value right after loading, without waiting for a scene
    // change.
    duration_ = duration;
}

void AddCharacterEvent::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Refresh();
    Engine::Object* user = data->GetUser();
    // A user that is not a player leaves both pointers null, so no case below raises anything.
    const Combat::PlayerEntity* character = user ? user->GetComponent<Combat::PlayerEntity>() : nullptr;
    const Player::CharacterEvents* events = character ? character->characterEvents.get() : nullptr;
    switch (characterEvent) {
        case CharacterEventsEnum::DodgeActivated:
            // The dodge goes through motionEvents and carries a cost instead of a duration; it
            // does not need characterEvents to be set.
            if (character && character->motionEvents) character->motionEvents->InvokeDodgeEvent(character->DodgeCost());
            break;
        case CharacterEventsEnum::Invincibility:
            if (events) events->InvokeInvincibilityActivatedEvent(duration_);
            break;
        case CharacterEventsEnum::BlockHeal:
            if (events) events->InvokeBlockHealActivatedEvent(duration_);
            break;
        case CharacterEventsEnum::DeathboundActivated:
            if (events) events->InvokeDeathboundActivatedEvent(duration_);
            break;
        default: break;
    }
    if (finished) finished();
}

void AddCharacterEvent::UpgradeEffect(const float& upgrade) {
    Refresh();
    // A negative upgrade shortens the time, down to zero: 2 s with an upgrade of -3 ends at 0, not
    // -1.
    duration_ = std::max(duration_ + upgrade, 0.f);
}

std::string AddCharacterEvent::GetDescription() const {
    // The labels are also keys of the localization table. The other events have none and get an
    // empty description.
    const char* label = characterEvent == CharacterEventsEnum::BlockHeal       ? "BlockHeal"
                        : characterEvent == CharacterEventsEnum::Invincibility ? "Invincibility"
                                                                               : nullptr;
    if (!label) return {};
    Refresh();
    return Engine::Format("{0}: {1:N1}s\n", Foundation::Utils::LocalizeString(label, "Table_SkillUpgrades"), duration_);
}

}  // namespace Duskreach::Abilities::AbilityEffects
