/*
 * Turns one grade's data into a running blessing: from_json fills the fields,
 * ExecutePassiveAbility finds or installs the component and configures it before announcing it,
 * and GetDescription describes the grade without needing a component. The values stay in percent
 * here; the component divides them by 100 itself.
 */
#include "passives/blessings/lifeline_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/lifeline_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void LifelinePassive::ExecutePassiveAbility(Engine::Object& user) const {
    LifelineComponent* component = FindOrInstallPassive<LifelineComponent>(user, "Lifeline");
    // Nothing is announced when there is no component to configure.
    if (!component) return;
    component->InitialiseLifelinePassive(*this);
    AnnouncePassive(component, this, true);
}

std::string LifelinePassive::GetDescription() const {
    // The fallback key is the one the component's description uses, so both pass the same six
    // arguments in the same order.
    const std::string key = description.empty() ? std::string("Descr_Lifeline_01") : description;
    return Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), activationCondition, shieldPointsPercent,
                          shieldDuration, amountToConvertInHealth, cooldown, shieldedDamageReduction);
}

void from_json(const Engine::Json& json, LifelinePassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "activationSoundEffect", passive.activationSoundEffect);
    ReadMember(json, "cooldown", passive.cooldown);
    ReadMember(json, "shieldDuration", passive.shieldDuration);
    ReadMember(json, "amountToConvertInHealth", passive.amountToConvertInHealth);
    ReadMember(json, "activationCondition", passive.activationCondition);
    ReadMember(json, "shieldPointsPercent", passive.shieldPointsPercent);
    ReadMember(json, "shieldedDamageReduction", passive.shieldedDamageReduction);
}

}  // namespace Duskreach::Passives
