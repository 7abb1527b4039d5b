/*
 * Carries the data of one Bloodlust grade from JSON to the description text and to the
 * BloodlustComponent on the player.
 */
#include "passives/blessings/bloodlust_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/bloodlust_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void BloodlustPassive::ExecutePassiveAbility(Engine::Object& user) const {
    BloodlustComponent* component = FindOrInstallPassive<BloodlustComponent>(user, "Bloodlust");
    if (!component) return;
    // The component may stem from an earlier grade; this call then overwrites its chance, share
    // and sound and keeps its totals.
    component->InitialisePassiveAbility(*this);
    AnnouncePassive(component, this, true);
}

std::string BloodlustPassive::GetDescription() const {
    // A grade may bring its own text key; the fallback is the key the component uses for its own
    // description.
    const std::string key = description.empty() ? std::string("Descr_EssenceDrainer_01") : description;
    return Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), chanceToTrigger, lifeStealPercent);
}

void from_json(const Engine::Json& json, BloodlustPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "chanceToTrigger", passive.chanceToTrigger);
    ReadMember(json, "lifeStealPercent", passive.lifeStealPercent);
    ReadMember(json, "soundEffect", passive.soundEffect);
}

}  // namespace Duskreach::Passives
