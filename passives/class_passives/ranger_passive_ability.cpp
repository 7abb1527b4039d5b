/*
 * Puts the ranger's passive on the player, builds its HUD text and reads its asset from JSON.
 * Executing it hands the character a mark handler, then finds or installs the pace component,
 * tunes it, initializes it and announces it. If no component comes back, the handler stays set but
 * nothing is announced.
 */
#include "passives/class_passives/ranger_passive_ability.h"

#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_install.h"
#include "passives/class_passives/eagle_mark_handler.h"
#include "passives/class_passives/elusive_pace_handler.h"
#include "passives/passive_announcer.h"

namespace Duskreach::Passives {

void RangerPassiveAbility::ExecutePassiveAbility(Engine::Object& user) const {
    Player::Character* character = user.GetComponent<Player::Character>();
    if (!character) return;
    character->SetPassiveHandler(std::make_shared<EagleMarkHandlerTemplate>());
    ElusivePaceHandler* pace = FindOrInstallPassive<ElusivePaceHandler>(user, "ElusivePaceHandler");
    if (!pace) return;
    // Both damage values go in before the two initialize calls, so those calls already see this
    // asset's tuning, even on a component that was installed earlier.
    pace->initialMarkedDamage = initialMarkedDamage;
    pace->markedDamageIncrease = markedDamageIncrease;
    pace->InitializePassiveComponent();
    pace->InitializePassiveAbility(&buffParameters, eagleSightRange);
    AnnouncePassive(pace, this, false);
}

std::string RangerPassiveAbility::GetDescription() const {
    return Foundation::Utils::LocalizeString(description, "Table_Characters") + "\n\n" + buffParameters.GetDescription();
}

void from_json(const Engine::Json& json, RangerPassiveAbility& passive) {
    using Engine::JsonDetail::ReadMember;
    // Goes first because it checks that the JSON is an object before any member is read.
    passive.ReadCommonFields(json);
    ReadMember(json, "buffParameters", passive.buffParameters);
    ReadMember(json, "eagleSightRange", passive.eagleSightRange);
    ReadMember(json, "initialMarkedDamage", passive.initialMarkedDamage);
    ReadMember(json, "markedDamageIncrease", passive.markedDamageIncrease);
}

}  // namespace Duskreach::Passives
