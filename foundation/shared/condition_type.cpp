#include "foundation/shared/condition_type.h"

#include <string_view>

namespace Duskreach::Combat {

const char* ToString(ConditionType type) {
    // The table's names are literals, so each ends in a nul.
    const std::string_view name = Engine::EnumNameOf(type);
    return name.empty() ? "?" : name.data();
}

}  // namespace Duskreach::Combat
