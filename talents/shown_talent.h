#pragma once
// A talent the passive slots can show: by default the seconds of cooldown left and the fill
// 1 − seconds left ÷ cooldown; a talent with another counter overrides them.
#include "passives/i_passive_displayable.h"
#include "talents/talent_component.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Duskreach::Glyphs::Effects {

class ShownTalent : public TalentComponent, public Passives::IPassiveDisplayable {
public:
    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return cooldownTimer; }
    float GetPassiveDisplayablePercent() const override { return CooldownFill(cooldownTimer, DisplayedCooldown()); }
    std::string GetDescription() override { return {}; }

protected:
    using TalentComponent::TalentComponent;
    virtual float DisplayedCooldown() const = 0;
};

template <class T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace Duskreach::Glyphs::Effects
