#pragma once
// On its activation, the player cannot be hurt for a while; a cooldown display follows, which
// blocks nothing.
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "talents/shown_talent.h"

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Glyphs::Effects {

class ArchGuardianGlyphComponent : public ShownTalent {
public:
    float archGuardianActivationCondition = 0.f;  // not read
    float archGuardianDuration = 0.f;
    float effectCooldown = 0.f;
    Engine::ObjectHandle visualEffect;
    const Foundation::SoundEffectSO* activationSoundEffect = nullptr;

    void ApplyTalentEffect(int level) override;
    void CharacterEvents_OnArchGuardianActivated();
    bool guarding() const { return guardianRoutine_.alive(); }

protected:
    float DisplayedCooldown() const override { return effectCooldown; }
    void Stop() override {}

private:
    friend struct ArchGuardianRun;
    Engine::RoutineHandle guardianRoutine_;
};

}  // namespace Duskreach::Glyphs::Effects
