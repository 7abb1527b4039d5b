#pragma once
#include "engine/core/enum_names.h"

namespace Duskreach::Abilities {

// Where a skill's effect appears.
enum class SkillSpawnType : int { OnCasterPoint = 0, OnTargetPoint = 1, OnFirePoint = 2 };

}  // namespace Duskreach::Abilities

namespace Duskreach::Engine {
template <>
struct EnumNames<Abilities::SkillSpawnType> {
    static constexpr std::string_view names[] = {"OnCasterPoint", "OnTargetPoint", "OnFirePoint"};
};
}  // namespace Duskreach::Engine
