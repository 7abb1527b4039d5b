#pragma once
// What adds gear modifiers to a stat sheet (the player's gear). The sheet sums the sequences of
// every provider component on its object each time it recomputes; a returned span stays valid
// until the provider changes.
#include "foundation/shared/stats.h"

#include <span>

namespace Duskreach::Combat {

class IModifierProvider {
public:
    virtual ~IModifierProvider() = default;
    // Flat amounts added to the stat.
    virtual std::span<const float> GetAdditiveModifiers(Stats stat) const = 0;
    // Percent points applied to the stat's base.
    virtual std::span<const float> GetPercentageModifiers(Stats stat) const = 0;
};

}  // namespace Duskreach::Combat
