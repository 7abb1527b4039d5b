/*
 * Installs one grade of the blessing on the player, builds its text and reads it from JSON. The
 * component copies the numbers out of the grade, so play does not read this object again.
 */
#include "passives/blessings/twilight_rift_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/twilight_rift_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void TwilightRiftPassive::ExecutePassiveAbility(Engine::Object& user) const {
    // An existing component is reused, so taking another grade does not add a second set of event
    // handlers.
    TwilightRiftComponent* component = FindOrInstallPassive<TwilightRiftComponent>(user, "TwilightRift");
    if (!component) return;
    // The numbers go in before the announcement, so the component is up to date when it is
    // announced.
    component->InitializeTwilightRift(*this);
    AnnouncePassive(component, this, true);
}

std::string TwilightRiftPassive::GetDescription() const {
    // The grade's own description key wins; the default covers data that gives none.
    const std::string key = description.empty() ? std::string("Descr_TwilightRift_01") : description;
    // The arguments follow the placeholders of the same text the component fills, so a change of
    // order must be made in both places.
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), waveDistance * 100.f, waveCooldown,
                                      instances, blinkDistance * 100.f);
    text += '\n';
    text += damageParameters.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, TwilightRiftPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    // These keys must match the data; the order of the reads follows no dependency between the
    // fields.
    ReadMember(json, "waveCooldown", passive.waveCooldown);
    ReadMember(json, "size", passive.size);
    ReadMember(json, "damageParameters", passive.damageParameters);
    ReadMember(json, "waveSpeed", passive.waveSpeed);
    ReadMember(json, "waveDistance", passive.waveDistance);
    ReadMember(json, "instances", passive.instances);
    ReadMember(json, "angle", passive.angle);
    ReadMember(json, "blinkRange", passive.blinkRange);
    ReadMember(json, "blinkDistance", passive.blinkDistance);
    ReadMember(json, "blinkSpeed", passive.blinkSpeed);
}

}  // namespace Duskreach::Passives
