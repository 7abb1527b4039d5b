/*
 * Puts one grade of the blessing on an object: the component is found or installed, given this
 * grade's values and only then announced, so the announcement concerns a component that is already
 * configured. The same four numbers fill the description text.
 */
#include "passives/blessings/guardian_angel_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/guardian_angel_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void GuardianAngelPassive::ExecutePassiveAbility(Engine::Object& user) const {
    GuardianAngelComponent* component = FindOrInstallPassive<GuardianAngelComponent>(user, "GuardianAngel");
    if (!component) return;
    component->InitializeGuardianAngel(*this);
    AnnouncePassive(component, this, true);
}

std::string GuardianAngelPassive::GetDescription() const {
    // A grade without its own text key falls back to the shared one. The four numbers are matched
    // to the text's placeholders by position, so their order must stay.
    const std::string key = description.empty() ? std::string("Descr_GuardianAngel_01") : description;
    return Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), damageTrigger, damageTimeArc,
                          invincibilityTime, cooldown);
}

void from_json(const Engine::Json& json, GuardianAngelPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "damageTrigger", passive.damageTrigger);
    ReadMember(json, "damageTimeArc", passive.damageTimeArc);
    ReadMember(json, "invincibilityTime", passive.invincibilityTime);
    ReadMember(json, "cooldown", passive.cooldown);
    ReadMember(json, "guardianAngelSfx", passive.guardianAngelSfx);
}

}  // namespace Duskreach::Passives
