#pragma once
// What an element does each time it becomes or renews the reactant on an entity. The kinds are
// designer assets (IgnisEffect, VentiEffect, DropEffect); they keep no run-time state.
#include "engine/save/json.h"

#include <memory>

namespace Duskreach::Combat {

class ElementHandler;

class ElementEffect {
public:
    virtual ~ElementEffect() = default;
    // applier is the ElementHandler of whoever applied the element, none when it has none.
    virtual void ApplyElementEffect(ElementHandler* applier, ElementHandler* target) const = 0;

    // The chance test of every element effect: a uniform draw in [0, 100] at most chance.
    static bool ChanceSucceeds(float chancePercent);

    // A kind read from {"kind": "IgnisEffect", ...}; none for null, logged for an unknown kind.
    static std::shared_ptr<const ElementEffect> FromJson(const Engine::Json& json);
};

}  // namespace Duskreach::Combat
