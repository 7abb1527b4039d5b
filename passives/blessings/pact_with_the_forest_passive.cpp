/*
 * Carries one grade's settings from JSON to the component that does the summoning, and to the text
 * shown for the grade. ExecutePassiveAbility may run repeatedly: the component is looked up before
 * one is installed, and its settings are then overwritten.
 */
#include "passives/blessings/pact_with_the_forest_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/pact_with_the_forest_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void PactWithTheForestPassive::ExecutePassiveAbility(Engine::Object& user) const {
    PactWithTheForestComponent* component = FindOrInstallPassive<PactWithTheForestComponent>(user, "PactWithTheForest");
    if (!component) return;
    // childRange becomes the component's sylvanRange, the greatest distance from the player at
    // which an enemy can be picked.
    component->InitializePactWithTheForest(param, condiParam, summonsPerAttack, cooldown, childRange);
    AnnouncePassive(component, this, true);
}

std::string PactWithTheForestPassive::GetDescription() const {
    // The grade's own key wins over the default; either text receives the summon count first and
    // the cooldown second.
    const std::string key = description.empty() ? std::string("Descr_PactForest_01") : description;
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), summonsPerAttack, cooldown);
    text += condiParam.GetDescription();
    text += param.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, PactWithTheForestPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "param", passive.param);
    ReadMember(json, "condiParam", passive.condiParam);
    ReadMember(json, "summonsPerAttack", passive.summonsPerAttack);
    ReadMember(json, "cooldown", passive.cooldown);
    ReadMember(json, "childRange", passive.childRange);
}

}  // namespace Duskreach::Passives
