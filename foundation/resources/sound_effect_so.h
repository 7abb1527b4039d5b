#pragma once
// A designer sound: its clip (by address; empty for none), a random pitch range, a volume and
// whether it loops.
#include "engine/save/json.h"

#include <string>

namespace Duskreach::Foundation {

struct SoundEffectSO {
    std::string soundEffectClip;
    float soundEffectPitchRandomVariationMin = 0.8f;
    float soundEffectPitchRandomVariationMax = 1.2f;
    float soundEffectVolume = 1.f;
    bool soundEffectLoop = false;
};
DUSKREACH_RECORD(SoundEffectSO, soundEffectClip, soundEffectPitchRandomVariationMin, soundEffectPitchRandomVariationMax,
                 soundEffectVolume, soundEffectLoop)

}  // namespace Duskreach::Foundation
