#pragma once
// Stacks of stat boosts gained from chosen combat events, up to a maximum; each stack lasts a
// while after the last accepted trigger, then they fall away one by one.
#include "combat/heal_type.h"
#include "combat/stat_change.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/damage_type.h"
#include "talents/shown_talent.h"

#include <deque>
#include <map>
#include <vector>

namespace Duskreach::Glyphs::Effects {

class StackingBuffsGlyphComponent : public ShownTalent {
public:
    bool onDamageDealtStacking = false;
    bool onDamageTakenStacking = false;
    Combat::DamageType damageType = Combat::DamageType::Physical;
    bool onHealStacking = false;
    Combat::HealType healType = Combat::HealType::None;
    bool onMpChangeStacking = false;
    bool positiveMpChange = false;
    bool onShieldRaisedStacking = false;
    Engine::ObjectHandle visualEffect;
    std::vector<Combat::StatBoost> statBoosts;
    float stackDuration = 0.f;
    int maxStacks = 0;

    int currentStacks = 0;
    float currentStackTimer = 0.f;
    std::map<Combat::Stats, std::deque<Combat::StatChange>> statBoostChanges;

    void ApplyTalentEffect(int level) override;
    float GetPassiveDisplayable() const override { return static_cast<float>(currentStacks); }
    float GetPassiveDisplayablePercent() const override { return CooldownFill(currentStackTimer, stackDuration); }

protected:
    float DisplayedCooldown() const override { return stackDuration; }
    void Tick() override;
    void Stop() override;

private:
    friend struct StackDecay;
    void Stack();
    void LoseStack();
    Engine::RoutineHandle decayRoutine_;
};

}  // namespace Duskreach::Glyphs::Effects
