/*
 * Builds clips by synthesis, as silence, or from a WAV file that SDL converts to the mixer's
 * sample format. All three routes end in FromSamples, which makes the clip and trims it to whole
 * frames. A WAV that cannot be read or converted gives nullptr, while a generated clip of zero
 * length is still a clip, with no frames.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Duskreach::Engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> interleaved) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    // An odd count ends in a left sample without its right one; 5 samples become 4, so the data
    // holds only full pairs.
    if (interleaved.size() % kChannels) interleaved.pop_back();
    clip->samples_ = std::move(interleaved);
    return clip;
}

// A negative or NaN length gives an empty clip; 0.5 seconds gives 22050 frames, so 44100 samples.
std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds) {
    std::size_t frames = static_cast<std::size_t>(std::max(0.f, seconds) * kSampleRate);
    return FromSamples(std::move(name), std::vector<std::int16_t>(frames * kChannels, 0));
}

std::shared_ptr<AudioClip> AudioClip::Tone(const ToneDef& def) {
    std::size_t frames = static_cast<std::size_t>(std::max(0.f, def.seconds) * kSampleRate);
    std::vector<std::int16_t> s(frames * kChannels);
    RandomGenerator noise(0xA0D10u);  // the same hiss every time
    double phase = 0.0;
    float end = def.endFrequency > 0.f ? def.endFrequency : def.frequency;
    float volume = std::clamp(def.volume, 0.f, 1.f);
    for (std::size_t i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float u = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.f;
        float f = def.frequency + (end - def.frequency) * u;
        // The phase is summed in cycles rather than taken from t * f, so a sweep bends the pitch
        // without jumps. At 440 Hz it grows by about 0.00998 a frame, and dropping the whole part
        // keeps it within one cycle for the formulas below.
        phase += f / kSampleRate;
        phase -= std::floor(phase);
        float p = static_cast<float>(phase);
        float v = 0.f;
        switch (def.waveform) {
            case Waveform::Sine: v = std::sin(p * 6.2831853f); break;
            case Waveform::Square: v = p < 0.5f ? 1.f : -1.f; break;
            case Waveform::Triangle: v = 1.f - 4.f * std::fabs(p - 0.5f); break;
            case Waveform::Saw: v = 2.f * p - 1.f; break;
            case Waveform::Noise: v = noise.Value() * 2.f - 1.f; break;
        }
        float env = 1.f;
        if (def.attack > 0.f && t < def.attack) env = t / def.attack;
        float left = def.seconds - t;
        // Where the fades overlap, the lower one wins. With 0.2 s length and 0.05 s release, t =
        // 0.175 leaves 0.025 s, so half the level.
        if (def.release > 0.f && left < def.release) env = std::min(env, std::max(0.f, left / def.release));
        auto sample = static_cast<std::int16_t>(std::clamp(v * env * volume, -1.f, 1.f) * 32767.f);
        s[i * 2] = sample;
        s[i * 2 + 1] = sample;
    }
    return FromSamples(def.name, std::move(s));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Log::Error("Sound '{}' could not be loaded: {}", path, SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, kChannels, kSampleRate) < 0) {
        Log::Error("Sound '{}' has a format that cannot be converted: {}", path, SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest stage, length * len_mult
    // bytes.
    std::vector<Uint8> data(static_cast<std::size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(data.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.len = static_cast<int>(length);
    cvt.buf = data.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Sound '{}' could not be converted: {}", path, SDL_GetError());
        return nullptr;
    }
    std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<std::int16_t> samples(bytes / sizeof(std::int16_t));
    std::memcpy(samples.data(), data.data(), samples.size() * sizeof(std::int16_t));
    // Without a '/' the search gives npos, and npos + 1 wraps to 0, so the whole path becomes the
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return FromSamples(name, std::move(samples));
}

}  // namespace Duskreach::Engine
