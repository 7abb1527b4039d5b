#pragma once
// The saved forms of a gear piece and of an affix (the affix form is also how the inventories
// keep a soul binder's affix). Levels and stat values are not stored: they follow from the
// experience and the stored tables.
#include "engine/save/json.h"
#include "gear/gear_bonus_instance.h"
#include "gear/gear_instance.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    // The record left a table out because it is the item's own: it comes from the definition.
    bool primaryFromItem = false;
    bool secondaryFromItem = false;
};

// The item's own table for a stat of the piece (its progression, or the choice of that stat),
// none when the item has no table for it. `primary` picks the side.
const StatProgression* ItemTable(const GearDefinition& gear, const StatProgression& stat, bool primary);
// Fills the tables the record left out from the item; false when the item has no table for them.
bool FillTablesFromItem(SerializedGearInstance& piece, const GearDefinition& gear);

Engine::Json AffixToJson(const GearBonusInstance& affix);
// False with the reason when the value is not an affix (wrong types, a stat out of range, a
// number that is not finite).
bool AffixFromJson(const Engine::Json& json, GearBonusInstance& affix, std::string& why);

Engine::Json PieceToJson(const GearInstance& piece);
// The same piece written straight to compact text: what the record writes, since a tree for
// 500 pieces costs several times more and the record is the account's largest.
// A stat table that is the item's own is left out (a record from before keeps them all, and
// both read back).
void AppendPieceText(std::string& out, const GearInstance& piece);
bool PieceFromJson(const Engine::Json& json, SerializedGearInstance& piece, std::string& why);

// Reads a whole record in exactly the compact form the record writes, without building a tree,
// checking every value as PieceFromJson does. False for anything else (an older layout, a kept
// entry, escapes, a value out of range): the caller then reads it the general way.
bool ReadWrittenRecord(std::string_view text, std::vector<std::pair<std::string, SerializedGearInstance>>& pieces);

}  // namespace Duskreach::Gear
