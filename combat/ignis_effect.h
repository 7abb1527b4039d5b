#pragma once
// Ignis: may set the target burning.
#include "combat/element_effect.h"

namespace Duskreach::Combat {

class IgnisEffect : public ElementEffect {
public:
    float activationChance = 0.f;  // percent
    float burnDuration = 0.f;      // seconds

    // Needs both handlers, the applier's stat sheet and the target's health.
    void ApplyElementEffect(ElementHandler* applier, ElementHandler* target) const override;
};

}  // namespace Duskreach::Combat
