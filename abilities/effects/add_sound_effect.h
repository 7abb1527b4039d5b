#pragma once
// A step that completes at once. Hands a sound to the user's next attack.
#include "abilities/ability_effect.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>

namespace Duskreach::Abilities::AbilityEffects {

class AddSoundEffect : public AbilityEffect {
public:
    std::optional<Foundation::SoundEffectSO> soundEffect;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
