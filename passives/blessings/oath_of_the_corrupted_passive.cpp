/*
 * Turns one grade's settings into a running component on the user and into localized text.
 * from_json fills the fields first; ExecutePassiveAbility then finds or installs the component,
 * hands it the whole grade and announces it. GetDescription reads the same fields and needs no
 * component.
 */
#include "passives/blessings/oath_of_the_corrupted_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/oath_of_the_corrupted_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void OathOfTheCorruptedPassive::ExecutePassiveAbility(Engine::Object& user) const {
    OathOfTheCorruptedComponent* component = FindOrInstallPassive<OathOfTheCorruptedComponent>(user, "OathOfTheCorrupted");
    if (!component) return;
    component->InitializeOathOfTheCorrupted(*this);
    AnnouncePassive(component, this, true);
}

std::string OathOfTheCorruptedPassive::GetDescription() const {
    // A grade with its own description key overrides the default one. The radius is scaled by 100
    // for the text, so 5 reads as 500.
    const std::string key = description.empty() ? std::string("Descr_OathCorrupted_01") : description;
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), instances, radius * 100.f, cooldown, hits);
    if (condiParam) text += condiParam->GetDescription();
    text += param.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, OathOfTheCorruptedPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "param", passive.param);
    // condiParam points to const data, so the values are read into a local and copied into a new
    // shared object; a holder of the earlier pointer keeps its old values.
    Combat::ConditionParameters conditions;
    ReadMember(json, "condiParam", conditions);
    passive.condiParam = std::make_shared<const Combat::ConditionParameters>(conditions);
    ReadMember(json, "instances", passive.instances);
    ReadMember(json, "hits", passive.hits);
    ReadMember(json, "radius", passive.radius);
    ReadMember(json, "cooldown", passive.cooldown);
    ReadMember(json, "hitRate", passive.hitRate);
    ReadMember(json, "spikesDuration", passive.spikesDuration);
    ReadMember(json, "spikesRadius", passive.spikesRadius);
    ReadMember(json, "burstSfx", passive.burstSfx);
}

}  // namespace Duskreach::Passives
