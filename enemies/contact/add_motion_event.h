#pragma once
// An enemy step that sends the enemy toward its brain's chase goal at its own speed; only the
// position motion does anything. Completes at once.
#include "abilities/ability_effect.h"
#include "combat/motion_events.h"

namespace Duskreach::Enemies::Contact {

using Combat::MotionEventEnum;

class AddMotionEvent : public Abilities::AbilityEffects::AbilityEffect {
public:
    MotionEventEnum motionEvent = MotionEventEnum::OnIdle;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Contact
