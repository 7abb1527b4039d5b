/*
 * Gives each stat change its own identity by packing the text of a new GUID into two 64-bit words.
 */
#include "combat/stat_change.h"

#include "engine/core/random.h"

#include <string>

namespace Duskreach::Combat {

StatChangeId StatChangeId::New() {
    // The 32 hex digits of a fresh GUID, dashes skipped.
    const std::string text = Engine::Guid::NewGuid();
    StatChangeId id;
    int digits = 0;
    for (char ch : text) {
        int v;
        if (ch >= '0' && ch <= '9') v = ch - '0';
        else if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') v = ch - 'A' + 10;
        else continue;
        std::uint64_t& word = digits < 16 ? id.high : id.low;
        // Each digit shifts the word by four bits, so 1 followed by f gives 0x1f. The first
        // sixteen digits fill high, the rest low.
        word = (word << 4) | static_cast<std::uint64_t>(v);
        ++digits;
    }
    return id;
}

StatChange::StatChange(Stats stat, float change, float duration)
    : Stat(stat), Change(change), Duration(duration), identifier(StatChangeId::New()) {}

}  // namespace Duskreach::Combat
