#pragma once
// The quest types the slots hold, as flags: rebuilt whenever a quest changes, so it must not
// allocate. A type outside the known ones is never asked about and is not kept.
#include "meta/quest_data.h"

#include <bitset>

namespace Duskreach::Meta {

class QuestTypeSet {
public:
    void clear() { bits_.reset(); }
    void insert(QuestType type) {
        if (Known(type)) bits_.set(static_cast<std::size_t>(type));
    }
    bool contains(QuestType type) const { return Known(type) && bits_.test(static_cast<std::size_t>(type)); }

private:
    static bool Known(QuestType type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) < kQuestTypeCount; }
    std::bitset<kQuestTypeCount> bits_;
};

}  // namespace Duskreach::Meta
