/*
 * Holds the loading, the text and the installing of one grade. The JSON reader fills the fields,
 * and executing passes the grade to the player's component, which copies what it needs and begins
 * a new cycle of throws.
 */
#include "passives/blessings/chains_of_agony_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/chains_of_agony_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void ChainsOfAgonyPassive::ExecutePassiveAbility(Engine::Object& user) const {
    ChainsOfAgonyComponent* component = FindOrInstallPassive<ChainsOfAgonyComponent>(user, "ChainsOfAgony");
    if (!component) return;
    component->InitializeChainsOfAgony(*this);
    AnnouncePassive(component, this, true);
}

std::string ChainsOfAgonyPassive::GetDescription() const {
    // A grade without a text of its own uses the blessing's common key.
    const std::string key = description.empty() ? std::string("Descr_ChainAgony_01") : description;
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), nrChains, cooldown);
    if (condiParam) text += condiParam->GetDescription();
    text += damageParam.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, ChainsOfAgonyPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "damageParam", passive.damageParam);
    // Read into a local first because the field points to const parameters. The finished copy is
    // then shared, and the component keeps a pointer to the same object instead of copying it.
    Combat::ConditionParameters conditions;
    ReadMember(json, "condiParam", conditions);
    passive.condiParam = std::make_shared<const Combat::ConditionParameters>(conditions);
    ReadMember(json, "hitRate", passive.hitRate);
    ReadMember(json, "nrChains", passive.nrChains);
    ReadMember(json, "cooldown", passive.cooldown);
    ReadMember(json, "chainDuration", passive.chainDuration);
    ReadMember(json, "chainLength", passive.chainLength);
    ReadMember(json, "chainLaunchSfx", passive.chainLaunchSfx);
    std::string impact;
    ReadMember(json, "chainImpact", impact);
    // With no name chainImpact keeps its default null, and a component set up from such a grade
    // throws its chains without an impact effect.
    if (!impact.empty()) passive.chainImpact = Abilities::LoadImpactEffect(impact);
}

}  // namespace Duskreach::Passives
