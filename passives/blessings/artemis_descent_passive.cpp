/*
 * Turns one grade's numbers into the player's live ring and into its description text. from_json
 * fills the grade first; ExecutePassiveAbility later hands it to the ArtemisDescentComponent on
 * the player, which does the circling and shooting.
 */
#include "passives/blessings/artemis_descent_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/artemis_descent_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void ArtemisDescentPassive::ExecutePassiveAbility(Engine::Object& user) const {
    ArtemisDescentComponent* component = FindOrInstallPassive<ArtemisDescentComponent>(user, "ArtemisDescent");
    if (!component) return;
    // Runs for a component that was already there as well as for a new one, so taking another
    // grade refreshes it.
    component->InitializeArtemisDescentPassive(*this);
    AnnouncePassive(component, this, true);
}

std::string ArtemisDescentPassive::GetDescription() const {
    const std::string key = description.empty() ? std::string("Descr_ArtemisDescent_01") : description;
    // With the defaults the text receives 3, 600 and 6: the range is shown in hundredths of a
    // unit.
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), arrowsNumber,
                                      static_cast<int>(range) * 100, cooldown);
    text += '\n';
    if (condiParam) text += condiParam->GetDescription();
    text += arrowParam.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, ArtemisDescentPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "arrowParam", passive.arrowParam);
    // Without this key the optional stays empty, and GetDescription then leaves the condition text
    // out.
    if (json.contains("condiParam")) {
        Combat::ConditionParameters conditions;
        ReadMember(json, "condiParam", conditions);
        passive.condiParam = conditions;
    }
    ReadMember(json, "arrowsNumber", passive.arrowsNumber);
    ReadMember(json, "cooldown", passive.cooldown);
    ReadMember(json, "range", passive.range);
}

}  // namespace Duskreach::Passives
