#pragma once
// The saved forms of a gear piece and of an affix (the affix form is also how the inventories
// keep a soul binder's affix). Levels and stat values are not stored: they follow from the
// experience and the stored tables.
#include "engine/save/json.h"
#include "gear/gear_bonus_instance.h"
#include "gear/gear_instance.h"

#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Gear {

struct SerializedGearInstance {
    std::string gearGuid;
    std::string itemId;
    float gearProgressionExp = 0.f;
    bool isLevelLimitBroken = false;
    std::vector<GearBonusInstance> gearBonuses;
    StatProgression primary;
    StatProgression secondary;
};

Engine::Json AffixToJson(const GearBonusInstance& affix);
// False with the reason when the value is not an affix (wrong types, a stat out of range, a
// number that is not finite).
bool AffixFromJson(const Engine::Json& json, GearBonusInstance& affix, std::string& why);

Engine::Json PieceToJson(const GearInstance& piece);
// The same piece written straight to text at the given indent: members one a line, number
// arrays on one line. What the record writes; a tree for 500 pieces costs several times more.
void AppendPieceText(std::string& out, const GearInstance& piece, int indent);
bool PieceFromJson(const Engine::Json& json, SerializedGearInstance& piece, std::string& why);

}  // namespace Duskreach::Gear
