#pragma once
// The run's passive list as the reward offers ask it: what was taken, the grade held per name,
// and whether each kind of slot has room left.
#include "player/i_passive_definition.h"

namespace Duskreach::Player {

class IPassiveOffers {
public:
    virtual ~IPassiveOffers() = default;
    // This very grade was not taken yet.
    virtual bool CanAquirePassive(const IPassiveDefinition& passive) const = 0;
    // The grade held for the passive's name, 0 when none.
    virtual int CheckPassiveGrade(const IPassiveDefinition& passive) const = 0;
    virtual bool CheckExecutablePassiveCount() const = 0;
    virtual bool CheckStatBoostPassiveCount() const = 0;
    virtual bool CheckTotalPassiveAbilityGrades() const = 0;
    virtual bool CheckTotalStaBoostGrades() const = 0;
};

}  // namespace Duskreach::Player
