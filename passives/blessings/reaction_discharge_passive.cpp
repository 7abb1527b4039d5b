/*
 * Reads one grade of the discharge from JSON, puts it to work on the player and writes its text.
 * The work itself is left to ReactionDischargeComponent: ExecutePassiveAbility finds or installs
 * that component and hands it this grade's numbers. from_json therefore has to fill the grade
 * before it is executed.
 */
#include "passives/blessings/reaction_discharge_passive.h"

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/reaction_discharge_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void ReactionDischargePassive::ExecutePassiveAbility(Engine::Object& user) const {
    ReactionDischargeComponent* component = FindOrInstallPassive<ReactionDischargeComponent>(user, "ReactionDischarge");
    // Without a component there is nothing to set up or announce.
    if (!component) return;
    component->InitialiseReactionDischargePassive(*this);
    // Announced last, once the component holds this grade's numbers.
    AnnouncePassive(component, this, true);
}

std::string ReactionDischargePassive::GetDescription() const {
    // A grade without its own description key falls back to the shared text.
    const std::string key = description.empty() ? std::string("Descr_ReactionDischarge_01") : description;
    const float perPoint = damageChargeMultiplier != 0.f ? 1.f / damageChargeMultiplier : 0.f;
    // The range is shown times 100, so 3 reads as 300. The argument order has to match the
    // placeholders in the localised string.
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), damageThreshold, range * 100.f, perPoint, cooldown);
    text += '\n';
    text += damageParameters.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, ReactionDischargePassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "activationSoundEffect", passive.activationSoundEffect);
    ReadMember(json, "damageParameters", passive.damageParameters);
    ReadMember(json, "range", passive.range);
    ReadMember(json, "damageThreshold", passive.damageThreshold);
    ReadMember(json, "cooldown", passive.cooldown);
    ReadMember(json, "enemiesNearby", passive.enemiesNearby);
    ReadMember(json, "damageChargeMultiplier", passive.damageChargeMultiplier);
    ReadMember(json, "searchInterval", passive.searchInterval);
    ReadMember(json, "initialScale", passive.initialScale);
    ReadMember(json, "endScale", passive.endScale);
    ReadMember(json, "tweenScaleDuration", passive.tweenScaleDuration);
    ReadMember(json, "tweenDuration", passive.tweenDuration);
    std::string impact;
    ReadMember(json, "impactEffect", impact);
    // The JSON names the effect by a string. Without one the pointer stays null, and the component
    // then plays no impact effect.
    if (!impact.empty()) passive.impactEffect = Abilities::LoadImpactEffect(impact);
    // A count interval of 0 would count every frame for ever in one frame's wait.
    if (!(passive.searchInterval > 0.f)) {
        Engine::Log::Error("ReactionDischarge {}: searchInterval {} is not a positive time; 0.25 s is used", passive.passiveID,
                           passive.searchInterval);
        // Replaced after the message above, so that the log shows the value that was read.
        passive.searchInterval = 0.25f;
    }
}

}  // namespace Duskreach::Passives
