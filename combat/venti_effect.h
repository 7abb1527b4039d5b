#pragma once
// Venti: may slow the target.
#include "combat/element_effect.h"

namespace Duskreach::Combat {

class VentiEffect : public ElementEffect {
public:
    float activationChance = 0.f;  // percent
    float slowAmount = 0.f;        // percent of the move speed
    float slowDuration = 0.f;      // seconds

    void ApplyElementEffect(ElementHandler* applier, ElementHandler* target) const override;
};

}  // namespace Duskreach::Combat
