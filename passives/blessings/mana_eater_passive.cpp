/*
 * Loads one grade from JSON and applies it: the component is found or installed, configured with
 * this grade and then announced. A component already on the object is configured again rather than
 * added twice.
 */
#include "passives/blessings/mana_eater_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/mana_eater_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void ManaEaterPassive::ExecutePassiveAbility(Engine::Object& user) const {
    ManaEaterComponent* component = FindOrInstallPassive<ManaEaterComponent>(user, "ManaEater");
    if (!component) return;
    component->InitializeManaEaterPassive(*this);
    AnnouncePassive(component, this, true);
}

std::string ManaEaterPassive::GetDescription() const {
    const std::string key = description.empty() ? std::string("Descr_ManaEater_01") : description;
    // manaDrain is percent per tenth of a second, so times 10 it reads as percent per second: 1
    // becomes 10.
    return Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), manaDrain * 10.f, minExtraDamage,
                          damagePerKMPDrained);
}

void from_json(const Engine::Json& json, ManaEaterPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "manaDrain", passive.manaDrain);
    ReadMember(json, "damagePerKMPDrained", passive.damagePerKMPDrained);
    ReadMember(json, "minExtraDamage", passive.minExtraDamage);
    ReadMember(json, "maxMpCap", passive.maxMpCap);
    std::string vfx;
    ReadMember(json, "manaBurstVfx", vfx);
    // Without a name the pointer keeps what it had, null by default, and bursts then go without a
    // visual.
    if (!vfx.empty()) passive.manaBurstVfx = Abilities::LoadImpactEffect(vfx);
}

}  // namespace Duskreach::Passives
