/*
 * Carries one grade of the blessing from JSON to the player. Loading fills the fields, executing
 * hands the whole grade to a found or newly installed component, and the description is built from
 * the same fields.
 */
#include "passives/blessings/chain_quake_passive.h"

#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/blessings/chain_quake_component.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void ChainQuakePassive::ExecutePassiveAbility(Engine::Object& user) const {
    ChainQuakeComponent* component = FindOrInstallPassive<ChainQuakeComponent>(user, "ChainQuake");
    if (!component) return;
    component->InitializeChainQuakePassive(*this);
    // Comes after the initialisation, so the component already holds this grade when it is
    // announced.
    AnnouncePassive(component, this, true);
}

std::string ChainQuakePassive::GetDescription() const {
    const std::string key = description.empty() ? std::string("Descr_ChainQuake_01") : description;
    // Ranges are shown times 100: a quakeRange of 2 world units reads as 200. The argument order
    // has to match the placeholders of the localised text.
    std::string text = Engine::Format(Foundation::Utils::LocalizeString(key, "Table_Blessings"), quakeRange * 100.f,
                                      chainedQuakeRange * 100.f, chainedDmgMultiplier, cooldown);
    text += '\n';
    text += quakeMainParam.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, ChainQuakePassive& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "quakeMainParam", passive.quakeMainParam);
    ReadMember(json, "chainedDmgMultiplier", passive.chainedDmgMultiplier);
    ReadMember(json, "quakeRange", passive.quakeRange);
    ReadMember(json, "chainedQuakeRange", passive.chainedQuakeRange);
    ReadMember(json, "cooldown", passive.cooldown);
    std::string vfx;
    ReadMember(json, "chainQuakeVfx", vfx);
    // Without a name the pointer stays as it was, null by default.
    if (!vfx.empty()) passive.chainQuakeVfx = Abilities::LoadImpactEffect(vfx);
}

}  // namespace Duskreach::Passives
