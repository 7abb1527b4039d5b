/*
 * Defines two potion kinds and lists their names in value order, so 1 pairs with "ManaPotion".
 */
#pragma once
#include "engine/core/enum_names.h"

namespace Duskreach::Items {

enum class PotionType : int { HealthPotion = 0, ManaPotion = 1 };

}  // namespace Duskreach::Items

namespace Duskreach::Engine {
template <>
struct EnumNames<Items::PotionType> {
    static constexpr std::string_view names[] = {"HealthPotion", "ManaPotion"};
};
}  // namespace Duskreach::Engine
