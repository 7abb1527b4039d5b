/*
 * Applies one grade of the blessing to its user, and fills and describes that grade. Execution
 * finds or installs the component, which copies the numbers it needs from this object, and then
 * announces it. Because the component keeps copies, a later change to these fields reaches it only
 * through another execution.
 */
#include "passives/blessings/elemental_spirit_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/elemental_spirit_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void ElementalSpiritPassive::ExecutePassiveAbility(Engine::Object& user) const {
    ElementalSpiritComponent* component = FindOrInstallPassive<ElementalSpiritComponent>(user, "ElementalSpirit");
    // Without a component there is nothing to set up, and no announcement is made.
    if (!component) return;
    component->InitialiseElementalSpiritPassive(*this);
    AnnouncePassive(component, this, true);
}

std::string ElementalSpiritPassive::GetDescription() const {
    const std::string key = description.empty() ? std::string("Descr_ElementalSpirit_01") : description;
    // The argument order must match the localized text. The range is shown times 100, so 6 reads
    // as 600, and the damage text follows on its own line.
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), spiritCooldown, numberOfTargets,
                                      searchRange * 100.f);
    text += '\n';
    text += damageParameters.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, ElementalSpiritPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "damageParameters", passive.damageParameters);
    ReadMember(json, "searchRange", passive.searchRange);
    ReadMember(json, "searchInterval", passive.searchInterval);
    ReadMember(json, "numberOfTargets", passive.numberOfTargets);
    ReadMember(json, "spiritCooldown", passive.spiritCooldown);
}

}  // namespace Duskreach::Passives
