/*
 * Applies one grade of the blessing to its user, and fills and describes that grade. Execution
 * finds or installs the user's component, passes it this object's numbers and then announces it,
 * so the announcement is made with the component already set up. The JSON reader fills the same
 * fields that the component and the description later read.
 */
#include "passives/blessings/distortion_field_passive.h"

#include "combat/reaction_effect_data.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/distortion_field_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void DistortionFieldPassive::ExecutePassiveAbility(Engine::Object& user) const {
    DistortionFieldComponent* component = FindOrInstallPassive<DistortionFieldComponent>(user, "DistortionField");
    // Without a component nothing is set up and nothing is announced.
    if (!component) return;
    component->InitializeDistortionFieldPassive(*this);
    AnnouncePassive(component, this, true);
}

std::string DistortionFieldPassive::GetDescription() const {
    const std::string key = description.empty() ? std::string("Descr_DistortionField_01") : description;
    // The argument order must match the placeholders of the localized text. The scale is shown
    // times 100, so an endScale of 2.5 reads as 250.
    return Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), endScale * 100.f, fieldDuration, cooldown);
}

void from_json(const Engine::Json& json, DistortionFieldPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "fieldDuration", passive.fieldDuration);
    ReadMember(json, "cooldown", passive.cooldown);
    ReadMember(json, "repelForce", passive.repelForce);
    ReadMember(json, "expansionDuration", passive.expansionDuration);
    ReadMember(json, "startScale", passive.startScale);
    ReadMember(json, "endScale", passive.endScale);
    ReadMember(json, "expansionEase", passive.expansionEase);
    ReadMember(json, "fadeDuration", passive.fadeDuration);
    ReadMember(json, "fadeEase", passive.fadeEase);
    ReadMember(json, "activationSfx", passive.activationSfx);
    ReadMember(json, "pushSfx", passive.pushSfx);
}

}  // namespace Duskreach::Passives
