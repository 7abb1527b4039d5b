#pragma once
// A step that plays a sound where the user stands, at once or after a delay, once or looping
// for a while. Enemy and boss users play it only while the enemy-attack sound setting is on.
// A user that dies or goes away before a delayed sound plays is not heard, and its loop stops at
// the next check. Completes at once.
#include "abilities/ability_effect.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Abilities::AbilityEffects {

class PlaySfxEffect : public AbilityEffect {
public:
    // How often a loop looks at its user and its time.
    static constexpr float kLoopCheckSeconds = 0.5f;

    std::optional<Foundation::SoundEffectSO> sfx;
    float delay = 0.f;
    bool sfxOnLoop = false;
    float loopDuration = 0.f;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;

    // Whether the user may be heard: it has health, and an enemy's needs the setting on.
    static bool Audible(const Engine::Object& user);
};

}  // namespace Duskreach::Abilities::AbilityEffects
