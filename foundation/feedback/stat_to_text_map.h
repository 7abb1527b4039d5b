#pragma once
// The name of a stat, in a plain and a percentage wording, as a reference into a string table.
#include "engine/save/json.h"
#include "foundation/shared/stats.h"

#include <string>

namespace Duskreach::Combat {
}

namespace Duskreach::Foundation {

// An entry of a string table, resolved in the selected language when it is shown.
struct LocalizedStringRef {
    std::string table;
    std::string entry;
};
DUSKREACH_RECORD(LocalizedStringRef, table, entry)

struct StatToTextMap {
    Combat::Stats statType{};
    bool isPercentage = false;
    LocalizedStringRef statKey;
};
DUSKREACH_RECORD(StatToTextMap, statType, isPercentage, statKey)

}  // namespace Duskreach::Foundation
