/*
 * Reads the fields that passive assets share and fills in blank ids. The from_json of a concrete
 * passive calls ReadCommonFields first, then reads its own members.
 */
#include "passives/passive_ability.h"

#include "engine/core/random.h"

#include <algorithm>
#include <cctype>

namespace Duskreach::Passives {

void PassiveAbility::EnsurePassiveId() {
    // An empty id counts as blank too, because all_of is true for an empty range. The unsigned
    // char parameter matters: isspace is undefined for negative values.
    const bool blank = std::all_of(passiveID.begin(), passiveID.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) passiveID = Engine::Guid::NewGuid();
}

void PassiveAbility::ReadCommonFields(const Engine::Json& json) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "passiveID", passiveID);
    ReadMember(json, "passiveType", passiveType);
    ReadMember(json, "passiveSprite", passiveSprite);
    ReadMember(json, "passiveCategory", passiveCategory);
    ReadMember(json, "localize", localize);
    ReadMember(json, "passiveName", passiveName);
    ReadMember(json, "passiveNameKey", passiveNameKey);
    ReadMember(json, "passiveGrade", passiveGrade);
    ReadMember(json, "description", description);
}

}  // namespace Duskreach::Passives
