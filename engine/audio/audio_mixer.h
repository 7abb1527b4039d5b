#pragma once
// The mixer: every sound goes through an output group ("Master", "Music", "Sounds"); the
// groups' volumes are exposed as "masterVolume", "musicVolume" and "soundsVolume" in decibels
// (-80 dB is silence, 0 dB full, at most +20 dB). Snapshots hold further per-group levels and
// are blended in over a given time (real time, so pauses do not freeze them). Without an audio
// device the mixer runs silent with the same behaviour.
#include "engine/audio/detail/audio_backend.h"
#include "engine/core/handle.h"
#include "engine/core/service.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

class World;
class AudioSource;
class AudioClip;

struct AudioMixerSnapshot {
    std::string name{};
    std::map<std::string, float> groupLevels{};  // dB per group; missing groups are 0 dB
};

class AudioMixer : public Service {
public:
    static constexpr float kSilentDb = -80.f;
    static constexpr float kMaxDb = 20.f;
    static constexpr const char* kMaster = "Master";
    static constexpr const char* kMusic = "Music";
    static constexpr const char* kSounds = "Sounds";

    explicit AudioMixer(World& world);
    ~AudioMixer() override;

    // Tries the audio device; stays silent when there is none. True when sound is audible.
    bool OpenDevice();
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    bool audible() const { return backend_->audible(); }

    // Exposed parameters; an unknown name is logged and false. A level that is not a number
    // is taken as silence; levels are kept within [-80, +20] dB.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    bool HasGroup(std::string_view group) const;

    // Snapshots: "Default" (every group at 0 dB) exists from the start.
    void AddSnapshot(AudioMixerSnapshot snapshot);
    const AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
    // Blends to the snapshot over seconds (0 or less: at once); an unknown name is logged.
    bool TransitionTo(std::string_view snapshot, float seconds);
    const std::string& currentSnapshot() const { return target_; }

    // The linear gain (0..1) a group has now: its parameter, its snapshot level and the master's.
    float GroupGain(std::string_view group) const;

    static float DecibelsToLinear(float db);
    // 0 (or less) is -80 dB: a volume slider at zero is silent, not minus infinity.
    static float LinearToDecibels(float linear);

    void Update() override;

    // Called by AudioSource.
    struct VoiceRequest {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.f;
        float pitch = 1.f;
        bool loop = false;
        std::string group;
    };
    int StartVoice(AudioSource& source, const VoiceRequest& request);
    void StopVoices(const AudioSource& source);
    void PauseVoices(const AudioSource& source, bool paused);
    void SetVoiceVolume(const AudioSource& source, int voice, float volume, float pitch);
    bool IsVoicePlaying(int voice) const;
    float VoiceTime(int voice) const;
    void StopVoice(int voice);
    int voiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Group {
        float parameterDb = 0.f;
        float snapshotDb = 0.f;
        float fromDb = 0.f;  // where the running transition started
    };
    struct Voice {
        int id;
        int backendId;
        LifetimeId source;
        const AudioSource* sourcePtr;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        float pitch;
        bool loop;
        bool paused;
        std::string group;
        float elapsed;  // seconds of the clip played (pitch advances it faster)
    };
    Group* FindGroup(std::string_view name);
    const Group* FindGroup(std::string_view name) const;
    float Gain(const Voice& v) const;

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, Group, std::less<>> groups_;
    std::vector<AudioMixerSnapshot> snapshots_;
    std::string target_ = "Default";
    float transitionTime_ = 0.f;
    float transitionLength_ = 0.f;
    std::vector<Voice> voices_;
    int nextVoice_ = 1;
};

}  // namespace Duskreach::Engine
