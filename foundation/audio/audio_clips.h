#pragma once
// Sound clips by asset address. The game ships no recordings: a clip asset is a WAV file or a
// tune of generated tones, played one after the other:
//   {"type": "AudioClip", "address": "Music/Title", "data": {"tones": [
//       {"waveform": "triangle", "frequency": 220, "seconds": 0.4, "volume": 0.3}, ...]}}
//   {"type": "AudioClip", "address": "Sfx/Click", "data": {"wav": "audio/click.wav"}}
// An empty address is no clip; an unknown or broken one is logged once and gives no clip.
#include "engine/audio/audio_clip.h"

#include <memory>
#include <string_view>

namespace Duskreach::Foundation {

class AudioClips {
public:
    static constexpr const char* kAssetType = "AudioClip";
    static std::shared_ptr<const Engine::AudioClip> Get(std::string_view address);
    // Makes every clip that carries the label now, so that a later Get of one reads no file.
    static void Preload(std::string_view label);
};

}  // namespace Duskreach::Foundation
