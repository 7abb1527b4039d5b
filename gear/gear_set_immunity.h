#pragma once
// A set ability of immunities to elements and conditions while its tier is active.
#include "combat/element_type.h"
#include "foundation/shared/condition_type.h"
#include "gear/gear_set_ability.h"

#include <vector>

namespace Duskreach::Gear {

class GearSetImmunity : public GearSetAbility {
public:
    static constexpr const char* kKind = "GearSetImmunity";

    bool immuneToElement = false;
    std::vector<Combat::ElementType> elementImmunities;
    bool immuneToCondition = false;
    std::vector<Combat::ConditionType> conditionImmunities;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;

    static void Register();
};

}  // namespace Duskreach::Gear
