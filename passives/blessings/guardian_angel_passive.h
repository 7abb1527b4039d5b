#pragma once
// One grade of GuardianAngel: within one series of hits, the player's health may fall by at most
// a share of its maximum; the hit that would take more holds the player there and grants a short
// invincibility, then the blessing cools down.
#include "foundation/resources/sound_effect_so.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class GuardianAngelPassive : public PassiveAbility {
public:
    float damageTrigger = 50.f;  // percent points of maximum HP within one window
    float damageTimeArc = 2.f;   // a window ends this long after its last hit
    float invincibilityTime = 1.5f;
    float cooldown = 30.f;  // after the invincibility
    // The activation's sound (a field of the component's template).
    Foundation::SoundEffectSO guardianAngelSfx;

    GuardianAngelPassive() { passiveCategory = Player::PassiveCategory::GuardianAngel; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, GuardianAngelPassive& passive);

}  // namespace Duskreach::Passives
