/*
 * Puts one grade of the blessing on the player, describes it and loads it from JSON.
 * ExecutePassiveAbility passes the grade itself to the component, which copies the numbers it
 * needs.
 */
#include "passives/blessings/thundershock_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/thundershock_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void ThundershockPassive::ExecutePassiveAbility(Engine::Object& user) const {
    // Looks for an existing component first, so a further grade updates the one in place and its
    // charge carries over.
    ThundershockComponent* component = FindOrInstallPassive<ThundershockComponent>(user, "Thundershock");
    if (!component) return;
    // Comes before the announcement, so the component already holds this grade's numbers when it
    // is announced.
    component->InitializeThundershockPassive(*this);
    AnnouncePassive(component, this, true);
}

std::string ThundershockPassive::GetDescription() const {
    // A description key from the data takes precedence over the default one.
    const std::string key = description.empty() ? std::string("Descr_Thundershock_01") : description;
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), statickStacksPerStep,
                                      statickStacksPerDash, statickStacksPerAttack, statickStacksTrigger, numberOfTargets,
                                      effectRange * 100.f);
    text += '\n';
    text += shockParam.GetDescription();
    text += damageParameters.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, ThundershockPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    // Reads the fields shared by passives; those below belong to this blessing.
    passive.ReadCommonFields(json);
    // The quoted names are the keys looked up in the data and must stay in step with it, even if a
    // member is renamed.
    ReadMember(json, "damageParameters", passive.damageParameters);
    ReadMember(json, "shockParam", passive.shockParam);
    ReadMember(json, "numberOfTargets", passive.numberOfTargets);
    ReadMember(json, "effectRange", passive.effectRange);
    ReadMember(json, "statickStacksTrigger", passive.statickStacksTrigger);
    ReadMember(json, "statickStacksPerStep", passive.statickStacksPerStep);
    ReadMember(json, "statickStacksPerAttack", passive.statickStacksPerAttack);
    ReadMember(json, "statickStacksPerDash", passive.statickStacksPerDash);
}

}  // namespace Duskreach::Passives
