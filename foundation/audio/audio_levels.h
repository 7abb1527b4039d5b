#pragma once
// Volume settings are levels from 0 to 20; the mixer takes decibels. Level 0 is silence
// (-80 dB), level v is 20 log10(v / 20) dB. A level below 0 counts as 0, one above 20 as 20.
#include "engine/audio/audio_mixer.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Foundation {

inline float MixerDecibelsForLevel(int level) {
    if (level <= 0) return Engine::AudioMixer::kSilentDb;
    return Utils::LinearToDecibels(std::min(level, 20));
}

}  // namespace Duskreach::Foundation
