#pragma once
// An entity's answer to whether it may take a condition now and whether it carries one. The
// player's character and the enemy brain implement it; None asks HasCondition for any
// condition at all, crowd control or damage over time.
#include "foundation/shared/condition_type.h"

namespace Duskreach::Combat {

class IConditionHandler {
public:
    virtual ~IConditionHandler() = default;
    virtual bool CanApplyCondition(ConditionType type) = 0;
    virtual bool HasCondition(ConditionType type) = 0;
};

}  // namespace Duskreach::Combat
