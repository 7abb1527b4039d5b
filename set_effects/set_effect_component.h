#pragma once
// The shape every named set effect shares: a component under the character's gear anchor that
// the HUD polls, the gear component removes at each gear change and hands its counters back
// to. Damage counters (total and highest hit) ride in the first two of the four saved ints.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "gear/i_gear_set_removable.h"
#include "passives/i_passive_displayable.h"
#include "set_effects/set_effect_look.h"

#include <string>

namespace Duskreach::Player {
class Character;
}
namespace Duskreach::Combat {
class EntityStats;
}

namespace Duskreach::SetEffects {

class SetEffectComponent : public Engine::Component,
                           public Passives::IPassiveDisplayable,
                           public Gear::IGearSetRemovable,
                           public Gear::IGearSetLoadable {
public:
    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return 0.f; }
    float GetPassiveDisplayablePercent() const override { return 0.f; }

    Gear::IGearSetLoadable* LoadableComponent() override { return this; }
    // Undoes what the effect changed, then destroys its object.
    void RemoveEffect() override;
    Gear::GearSetCounters GetPassiveData() const override { return {damageDealt_, highestDamageDealt_, 0, 0}; }
    void LoadPassiveData(int value1, int value2, int, int) override {
        damageDealt_ = value1;
        highestDamageDealt_ = value2;
    }

    // Given by the asset at installation.
    SetEffectLook look;

    int damageDealt() const { return damageDealt_; }
    int highestDamageDealt() const { return highestDamageDealt_; }

protected:
    virtual void UndoEffect() {}
    void Count(int amount);
    Player::Character* character() const { return character_.get(); }
    Combat::EntityStats* playerStats() const;
    // "\n{label}: {0}" twice, the way every damaging set effect ends its description.
    std::string TotalLines(const char* format = "\n{1}: {0}") const;

    Engine::Handle<Player::Character> character_;
    int damageDealt_ = 0;
    int highestDamageDealt_ = 0;
    std::string sb_;
};

}  // namespace Duskreach::SetEffects
