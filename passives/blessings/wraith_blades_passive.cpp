/*
 * Puts one grade of the blessing on the user: the component found or installed there takes its
 * numbers from this passive and is then announced. The rest writes the grade's text and reads its
 * fields from JSON.
 */
#include "passives/blessings/wraith_blades_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/wraith_blades_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void WraithBladesPassive::ExecutePassiveAbility(Engine::Object& user) const {
    WraithBladesComponent* component = FindOrInstallPassive<WraithBladesComponent>(user, "WraithBlades");
    if (!component) return;
    component->InitializeWraithBladesPassive(*this);
    AnnouncePassive(component, this, true);
}

std::string WraithBladesPassive::GetDescription() const {
    const std::string key = description.empty() ? std::string("Descr_WraithBlades_01") : description;
    // The text shows range and size times 100, the range with 1 added first: 4 gives 500. The
    // contact cooldown becomes strikes per second, so 0.5 shows 2; zero shows 0 instead of
    // dividing by it.
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), bladesNum, (range + 1.f) * 100.f,
                                      bladeSize * 100.f, cooldown, contactCd > 0.f ? 1.f / contactCd : 0.f);
    text += '\n';
    text += bladeParam.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, WraithBladesPassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "bladesNum", passive.bladesNum);
    ReadMember(json, "bladeParam", passive.bladeParam);
    ReadMember(json, "contactCd", passive.contactCd);
    ReadMember(json, "range", passive.range);
    ReadMember(json, "cooldown", passive.cooldown);
    ReadMember(json, "bladeSize", passive.bladeSize);
}

}  // namespace Duskreach::Passives
