/*
 * Loads one grade from JSON, describes it, and passes it to the component that fires the shots.
 * from_json also guards the fire rate, on which the component's timing depends, so a loaded grade
 * reaches ExecutePassiveAbility with a usable value.
 */
#include "passives/blessings/radiant_onslaught_passive.h"

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/radiant_onslaught_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void RadiantOnslaughtPassive::ExecutePassiveAbility(Engine::Object& user) const {
    RadiantOnslaughtComponent* component = FindOrInstallPassive<RadiantOnslaughtComponent>(user, "RadiantOnslaught");
    if (!component) return;
    component->InitializeRadiantOnslaught(*this);
    AnnouncePassive(component, this, true);
}

std::string RadiantOnslaughtPassive::GetDescription() const {
    const std::string key = description.empty() ? std::string("Descr_RadiantOnslaught_01") : description;
    // The range is scaled by 100 for the text, so 5 reads as 500.
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), range * 100.f, cooldown,
                                      damageIncreasePerRound, fireRate, onslaughtHits);
    text += '\n';
    text += damageParameters.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, RadiantOnslaughtPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "damageParameters", passive.damageParameters);
    std::vector<Combat::ConditionParameters> conditions;
    ReadMember(json, "condiParams", conditions);
    // Cleared first, so reading into a grade that already has conditions replaces them instead of
    // appending.
    passive.condiParams.clear();
    for (const auto& c : conditions) passive.condiParams.push_back(std::make_shared<const Combat::ConditionParameters>(c));
    ReadMember(json, "damageIncreasePerRound", passive.damageIncreasePerRound);
    ReadMember(json, "onslaughtHits", passive.onslaughtHits);
    ReadMember(json, "fireRate", passive.fireRate);
    ReadMember(json, "hitDelay", passive.hitDelay);
    ReadMember(json, "range", passive.range);
    ReadMember(json, "cooldown", passive.cooldown);
    ReadMember(json, "shootSfx", passive.shootSfx);
    std::string impact;
    ReadMember(json, "impactEffect", impact);
    // The JSON holds only a name, which is resolved here; with an empty name the grade keeps the
    // effect it had.
    if (!impact.empty()) passive.impactEffect = Abilities::LoadImpactEffect(impact);
    // Written as a negated comparison so that NaN is caught along with zero and negatives. The
    // component divides 1 by this rate to get its step length, and zero would give an endless
    // wait.
    if (!(passive.fireRate > 0.f)) {
        Engine::Log::Error("RadiantOnslaught {}: fireRate {} is not a positive rate; 1 is used", passive.passiveID, passive.fireRate);
        passive.fireRate = 1.f;
    }
}

}  // namespace Duskreach::Passives
