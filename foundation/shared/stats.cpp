#include "foundation/shared/stats.h"

#include <iterator>
#include <string_view>

namespace Duskreach::Combat {

static_assert(std::size(Engine::EnumNames<Stats>::names) == kStatCount);

const char* ToString(Stats stat) {
    // The table's names are literals, so each ends in a nul.
    const std::string_view name = Engine::EnumNameOf(stat);
    return name.empty() ? "?" : name.data();
}

}  // namespace Duskreach::Combat
