/*
 * Copies the berserker's settings from one data object into two components on the player,
 * ForgedInBattle and Deathbound. The first is also initialised here, while the second only
 * receives its fields. The settings come from a single flat JSON object, except for the nested
 * deathboundSlot.
 */
#include "passives/class_passives/berserker_passive_ability.h"

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/class_passives/deathbound.h"
#include "passives/class_passives/forged_in_battle.h"

namespace Duskreach::Passives {

void BerserkerPassiveAbility::ExecutePassiveAbility(Engine::Object& user) const {
    // Checked first, so nothing is installed on an object that is no character.
    if (!user.GetComponent<Player::Character>()) {
        Engine::Log::Error("Character component not found on user");
        return;
    }
    ForgedInBattle* forged = FindOrInstallPassive<ForgedInBattle>(user, "ForgedInBattle");
    if (!forged) return;
    // The fields are copied before the two Initialize calls, so that both find them filled.
    forged->hpPercentForVfx = hpPercentForVfx;
    forged->bloodburstInitialDelay = bloodburstInitialDelay;
    forged->bloodburstInstanceDelay = bloodburstInstanceDelay;
    forged->bloodburstParam = bloodburstParam;
    forged->bloodburstVfx = bloodburstVfx;
    forged->InitializePassive(*this, atkPerHpPercentLoss);
    forged->InitializePassiveComponent();
    if (Deathbound* deathbound = FindOrInstallPassive<Deathbound>(user, "Deathbound")) {
        // This is a pointer into this passive, not a copy: the passive must live as long as the
        // component uses its slot.
        deathbound->dummyPassiveAbility = &deathboundSlot;
        deathbound->hpPercentSet = hpPercentSet;
        deathbound->shieldTime = shieldTime;
        deathbound->crimsonPactStat = crimsonPactStat;
        deathbound->crimsonPactValuePerStack = crimsonPactValuePerStack;
    }
}

std::string BerserkerPassiveAbility::GetDescription() const {
    return Engine::Format(Foundation::Utils::LocalizeString(description, "Table_Characters"), atkPerHpPercentLoss);
}

void from_json(const Engine::Json& json, BerserkerPassiveAbility& passive) {
    using Engine::JsonDetail::ReadMember;
    passive.ReadCommonFields(json);
    ReadMember(json, "atkPerHpPercentLoss", passive.atkPerHpPercentLoss);
    ReadMember(json, "hpPercentForVfx", passive.hpPercentForVfx);
    ReadMember(json, "bloodburstInitialDelay", passive.bloodburstInitialDelay);
    ReadMember(json, "bloodburstInstanceDelay", passive.bloodburstInstanceDelay);
    ReadMember(json, "bloodburstParam", passive.bloodburstParam);
    std::string vfx;
    ReadMember(json, "bloodburstVfx", vfx);
    // JSON holds the effect by name and the passive needs the loaded asset; with no name,
    // bloodburstVfx is left as it was.
    if (!vfx.empty()) passive.bloodburstVfx = Abilities::LoadImpactEffect(vfx);
    // Only the common fields are read, as the slot is there for display.
    if (json.contains("deathboundSlot")) passive.deathboundSlot.ReadCommonFields(json["deathboundSlot"]);
    ReadMember(json, "hpPercentSet", passive.hpPercentSet);
    ReadMember(json, "shieldTime", passive.shieldTime);
    ReadMember(json, "crimsonPactStat", passive.crimsonPactStat);
    ReadMember(json, "crimsonPactValuePerStack", passive.crimsonPactValuePerStack);
}

}  // namespace Duskreach::Passives
