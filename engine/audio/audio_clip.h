#pragma once
// A sound in memory: 16-bit stereo samples at 44.1 kHz, and its length. Clips come from WAV
// files or are generated (the game ships no recordings: its sounds are synthesised tones).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ToneDef {
    std::string name = "Tone";
    Waveform waveform = Waveform::Sine;
    float frequency = 440.f;     // Hz at the start
    float endFrequency = 0.f;    // Hz at the end (a sweep); 0 keeps the start
    float seconds = 0.2f;
    float volume = 0.5f;         // 0..1
    float attack = 0.01f;        // seconds of fade in
    float release = 0.05f;       // seconds of fade out
};

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // nullptr (and a logged error) when the file is missing or not a WAV file.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    static std::shared_ptr<AudioClip> Tone(const ToneDef& def);
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds);
    // Stereo frames of 16-bit samples (left, right, left, right, ...).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> interleaved);

    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(frames()) / kSampleRate; }
    std::size_t frames() const { return samples_.size() / kChannels; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
};

}  // namespace Duskreach::Engine
