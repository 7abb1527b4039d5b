#pragma once
// A sound effect of a generated clip at the usual pitch spread and full volume.
#include "foundation/resources/sound_effect_so.h"

#include <string>

namespace Duskreach::Meta {

inline Foundation::SoundEffectSO SoundOf(std::string clip) {
    Foundation::SoundEffectSO sound;
    sound.soundEffectClip = std::move(clip);
    return sound;
}

}  // namespace Duskreach::Meta
