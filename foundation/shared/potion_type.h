#pragma once
namespace Duskreach::Items {

enum class PotionType : int { HealthPotion = 0, ManaPotion = 1 };

}  // namespace Duskreach::Items
