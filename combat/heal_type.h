#pragma once
// Where a heal comes from; passed on unchanged in the heal event.
namespace Duskreach::Combat {

enum class HealType : int {
    HealFromPickup = 0,
    HealFromLifeSteal = 1,
    HealFromLifeline = 2,
    HealFromAbility = 3,
    PotionHeal = 4,
    None = 5,
    ChronoStasisHeal = 6,
};

}  // namespace Duskreach::Combat
