/*
 * Applies one grade of a stat-boost passive and builds its description text. Executing a grade has
 * two halves: events on the character carry the new values to their listeners, and a
 * StatPassiveComponent under the skill-effects anchor records them for display. That component is
 * found by passive name, so successive grades of one passive meet in the same one. The passive
 * itself stays const and holds no run state.
 */
#include "passives/stat_bonus_passive.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/stat_passive_component.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "foundation/resources/resource_lookups.h"

namespace Duskreach::Passives {

using Foundation::Utils;

// A component made here has no name yet; it gets one from its first AddStats or AddStamina. Until
// then a second lookup would not match it and would create another child.
StatPassiveComponent& FindOrAddStatComponent(Engine::Object& anchor, const std::string& passiveName) {
    for (StatPassiveComponent* component : anchor.GetComponentsInChildren<StatPassiveComponent>())
        if (component->StatName() == passiveName) return *component;
    Engine::Object& child = anchor.world().CreateObject(passiveName, &anchor);
    child.SetLocalPosition({});
    return child.AddComponent<StatPassiveComponent>();
}

void StatBonusPassive::ExecutePassiveAbility(Engine::Object& user) const {
    Player::Character* character = user.GetComponent<Player::Character>();
    if (!character) {
        Engine::Log::Error("No Character component found on {}", user.name());
        return;
    }
    // Additive boosts go out one event per stat through the combat hub, while the others go out as
    // one list through the character events. If the hub or the events object is missing, that step
    // is skipped and the rest still runs.
    if (additive) {
        if (Combat::CombatEvents* hub = character->combatEvents.get())
            for (const Combat::StatBoost& boost : statsBoost) hub->InvokePermanentStatAddedEvent(boost.stat, boost.boostValue);
    } else if (const Player::CharacterEvents* events = character->characterEvents.get()) {
        events->InvokeStatBoostAcquiredEvent(statsBoost);
    }
    if (stamina) {
        if (const Player::CharacterEvents* events = character->characterEvents.get()) {
            events->InvokeStaminaCapacityChangedEvent(staminaCapacity);
            events->InvokeStaminaRechargeRateChangedEvent(staminaRechargeRate);
        }
    }
    Player::CharacterSkillManager* book = character->skillManager.get();
    // Without a skill manager the user object itself serves as the anchor.
    Engine::Object& anchor = book ? book->SkillEffectsAnchor() : user;
    StatPassiveComponent& component = FindOrAddStatComponent(anchor, passiveName);
    if (stamina) {
        component.AddStamina(passiveName, staminaCapacity, staminaRechargeRate);
    } else {
        for (const Combat::StatBoost& boost : statsBoost) component.AddStats(passiveName, boost.stat, boost.boostValue, additive);
    }
    // Raised after the component holds the new values, so a listener that reads it at once sees
    // the current totals.
    if (displayable) Foundation::GameStaticEvents::InvokePassiveDisplayEvent(&component, this);
}

std::string StatBonusPassive::GetDescription() const {
    if (displayDescriptionOnly) return description;
    std::string text;
    if (!statsBoost.empty()) {
        text += "-----Buffs\n";
        for (const Combat::StatBoost& boost : statsBoost) {
            // Regeneration stats are worded differently. A boost of 5 reads "+5/s" when additive
            // and "5%" when not; for other stats it reads "+5" and "5.0%". The three-part pattern
            // covers positive, negative and zero, so -3 gives "-3" and 0 gives "0".
            const bool regen = boost.stat == Combat::Stats::MP_REGEN || boost.stat == Combat::Stats::HP_REGEN;
            std::string value;
            if (regen)
                value = additive ? Engine::FormatNumber(boost.boostValue, "+#;-#;0") + "/s" : Engine::FormatNumber(boost.boostValue, "N0") + "%";
            else
                value = additive ? Engine::FormatNumber(boost.boostValue, "+#;-#;0") : Engine::FormatNumber(boost.boostValue, "N1") + "%";
            text += Foundation::GetStatText(boost.stat, Utils::StatPercentage(boost.stat)) + ": <color=#FFB51F>" + value + "</color>\n";
        }
    }
    if (stamina) {
        text += Engine::Format("-----{0}\n", Utils::LocalizeString("Stamina", "Table_Stats"));
        // The placeholders are numbered by argument, not by position: {1} is the localized label
        // and comes first in the text, {0} is the amount.
        text += Engine::Format("{1}: <color=#FFB51F>+{0}</color>\n", staminaCapacity, Utils::LocalizeString("StaminaCapacity", "Table_Stats"));
        text += Engine::Format("{1}: <color=#FFB51F>+{0}/s</color>\n", staminaRechargeRate, Utils::LocalizeString("StaminaReg", "Table_Stats"));
    }
    return text;
}

void from_json(const Engine::Json& json, StatBonusPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    // Set after the common fields are read, so the passive ends up as StatBoost whatever kind
    // those fields brought. The manager relies on this kind to choose the slot table.
    passive.passiveType = PassiveType::StatBoost;
    ReadMember(json, "statsBoost", passive.statsBoost);
    ReadMember(json, "stamina", passive.stamina);
    ReadMember(json, "staminaCapacity", passive.staminaCapacity);
    ReadMember(json, "staminaRechargeRate", passive.staminaRechargeRate);
    ReadMember(json, "displayable", passive.displayable);
    ReadMember(json, "additive", passive.additive);
    ReadMember(json, "displayDescriptionOnly", passive.displayDescriptionOnly);
}

}  // namespace Duskreach::Passives
