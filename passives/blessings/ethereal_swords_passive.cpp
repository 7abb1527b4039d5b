/*
 * Carries the numbers of one grade from JSON to the player. from_json fills the fields,
 * ExecutePassiveAbility hands them to a component on the user that does the actual work, and
 * GetDescription puts the same numbers into the localised text.
 */
#include "passives/blessings/ethereal_swords_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/ethereal_swords_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void EtherealSwordsPassive::ExecutePassiveAbility(Engine::Object& user) const {
    EtherealSwordsComponent* component = FindOrInstallPassive<EtherealSwordsComponent>(user, "EtherealSwords");
    if (!component) return;
    // Runs before the announcement, so the component already holds this grade's numbers when it is
    // announced.
    component->InitialiseEtherealSwordsPassive(*this);
    AnnouncePassive(component, this, true);
}

std::string EtherealSwordsPassive::GetDescription() const {
    const std::string key = description.empty() ? std::string("Descr_EtherealSwords_01") : description;
    // The argument order must match the placeholders of the localised text. The range is shown in
    // hundredths of a unit, so 7 reads as 700.
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), spawnRate, numberOfSwords, fireRate,
                                      searchRange * 100.f, spawnSwordsNum);
    text += '\n';
    text += damageParameters.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, EtherealSwordsPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "damageParameters", passive.damageParameters);
    ReadMember(json, "numberOfSwords", passive.numberOfSwords);
    ReadMember(json, "searchRange", passive.searchRange);
    // Despite their names, fireRate and spawnRate are waits in seconds: a larger value makes the
    // blessing slower.
    ReadMember(json, "fireRate", passive.fireRate);
    ReadMember(json, "spawnRate", passive.spawnRate);
    ReadMember(json, "spawnRange", passive.spawnRange);
    ReadMember(json, "speed", passive.speed);
    ReadMember(json, "acceleration", passive.acceleration);
    ReadMember(json, "spawnSwordsNum", passive.spawnSwordsNum);
}

}  // namespace Duskreach::Passives
