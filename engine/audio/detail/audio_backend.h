#pragma once
// Where the mixer's voices sound: SDL_mixer when an audio device opens, otherwise nowhere (the
// same calls, nothing played), so that the game and its tests run without a sound card.
#include <memory>

namespace Duskreach::Engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool audible() const = 0;
    // A voice id, or -1 when nothing could be started (no free channel).
    virtual int Play(const std::shared_ptr<const AudioClip>& clip, float pitch, bool loop, float gain) = 0;
    virtual void SetGain(int voice, float gain) = 0;  // 0..1
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
};

class SilentAudio : public AudioBackend {
public:
    bool audible() const override { return false; }
    int Play(const std::shared_ptr<const AudioClip>&, float, bool, float) override { return next_++; }
    void SetGain(int, float) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void Stop(int) override {}

private:
    int next_ = 1;
};

// Opens the default audio device with SDL_mixer; nullptr (logged) when there is none.
std::unique_ptr<AudioBackend> OpenSdlAudio();

}  // namespace Duskreach::Engine
