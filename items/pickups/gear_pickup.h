#pragma once
// A new piece of gear, its level drawn from the floor and the pickup's level window.
#include "items/pickup_effect.h"

#include <string>

namespace Duskreach::Items {

class GearPickup : public PickupEffect {
public:
    std::string gearId;
    int minGearLv = 1;
    int maxGearLv = 1;

    void ActivatePickupEffect(Engine::Object& picker, int expPoints, int rozuvov) const override;
    bool IsGearPickup() const override { return true; }

    // The shown level on floor F (from 1): from min(minGearLv, F) up to, not including,
    // min(F, maxGearLv + 1); the lower bound when the window is empty.
    int DrawShownLevel(int floor) const;
    // The experience that brings a piece to a shown level: the entry two below it of the
    // cumulative table (0 below the table, the last entry past it).
    static float ExperienceForShownLevel(const std::vector<float>& gearLevels, int shownLevel);
};

}  // namespace Duskreach::Items
