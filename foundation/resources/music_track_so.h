#pragma once
// A designer music track: its clip (by address; empty for none), its volume and whether it loops.
#include "engine/save/json.h"

#include <string>

namespace Duskreach::Foundation {

struct MusicTrackSO {
    std::string musicClip;
    float musicVolume = 1.f;
    bool loop = true;
};
DUSKREACH_RECORD(MusicTrackSO, musicClip, musicVolume, loop)

}  // namespace Duskreach::Foundation
