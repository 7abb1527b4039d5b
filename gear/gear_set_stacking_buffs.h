#pragma once
// A set ability of a stacking stat buff: each stack adds the stackable boosts for a while, and a
// full set of stacks adds more. Its run-time part is a component of the set effects
// (`installer`), made under the character's gear anchor; until that side is there the ability
// says so in the log and does nothing.
#include "combat/stat_change.h"
#include "foundation/feedback/stat_to_text_map.h"
#include "gear/gear_set_ability.h"

#include <functional>
#include <vector>

namespace Duskreach::Gear {

class IGearSetRemovable;

class GearSetStackingBuffs : public GearSetAbility {
public:
    static constexpr const char* kKind = "GearSetStackingBuffs";
    static constexpr const char* kObjectName = "WargodBlessGearSet";

    // Makes and starts the stacking component on `holder`; the set effects install it.
    using Installer = std::function<IGearSetRemovable*(Engine::Object& holder, const GearSetStackingBuffs& buffs)>;
    static inline Installer installer;

    std::vector<Combat::StatBoost> stackableStatBoost;
    std::vector<Combat::StatBoost> fullStacksBoost;
    float stackDuration = 0.f;
    int maxStacks = 0;
    Foundation::LocalizedStringRef descriptionKey;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;

    static void Register();
};

}  // namespace Duskreach::Gear
